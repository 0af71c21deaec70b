/*
 * Declares tests of what dragging one shelf row over another does to the shown list and what
 * dropping it stores.
 */
#pragma once

#include <memory>

#include <QObject>

struct ShelfFixture;

class TestShelfDrop final : public QObject
{
    Q_OBJECT

public:
    TestShelfDrop();
    ~TestShelfDrop() override;

private slots:
    void init();
    void cleanup();

    void enterTradesPlacesWithinOneKind();
    void dropOutcomes_data();
    void dropOutcomes();
    void dropsNeverBringBackWhatWasDeleted();
    void bookLeavesItsGroupForTheEndOfTheShelf();

private:
    std::unique_ptr<ShelfFixture> m_f;
};

/*
 * Declares the tests for the book and group bottom sheets; the _data slots supply the rows that Qt
 * Test passes to their namesakes.
 */
#pragma once

#include <memory>

#include <QObject>

struct DialogFixture;

class TestShelfSheets final : public QObject
{
    Q_OBJECT

public:
    TestShelfSheets();
    ~TestShelfSheets() override;

private slots:
    void init();
    void cleanup();

    void buttonsInOrder_data();
    void buttonsInOrder();
    void sheetClosesBeforeTheNextDialog_data();
    void sheetClosesBeforeTheNextDialog();
    void cancelClosesTheSheet();
    void bookSortOpensForTheBooksGroup_data();
    void bookSortOpensForTheBooksGroup();
    void groupSortOpensForTheGroups();

private:
    /* Lives from init() to cleanup(), so each run has its own. */
    std::unique_ptr<DialogFixture> m_f;
};

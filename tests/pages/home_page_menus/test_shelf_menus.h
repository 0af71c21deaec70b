/*
 * Qt Test class of menu tests; DialogFixture stays incomplete here, so constructor and destructor
 * must be defined where unique_ptr can delete it.
 */
#pragma once

#include <memory>

#include <QObject>

struct DialogFixture;

class TestShelfMenus final : public QObject
{
    Q_OBJECT

public:
    TestShelfMenus();
    ~TestShelfMenus() override;

private slots:
    void init();
    void cleanup();

    void entriesInOrder_data();
    void entriesInOrder();
    void entriesOpenTheirDialogs_data();
    void entriesOpenTheirDialogs();
    void menuOpensAtThePointer();

private:
    std::unique_ptr<DialogFixture> m_f;
};

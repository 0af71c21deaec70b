/*
 * Declares the Qt Test class for the grid shelf. QTest calls the private slots, with init() before
 * and cleanup() after each test function, and takes the rows for the column test from the slot
 * with the _data suffix.
 */
#pragma once

#include <memory>

#include <QObject>

struct ShelfFixture;
class HomePageLogic;
class GridShelf;
class TestWindow;

class TestGridShelf final : public QObject
{
    Q_OBJECT

public:
    TestGridShelf();
    ~TestGridShelf() override;

private slots:
    void init();
    void cleanup();

    void columnCountKeepsCellsWithinTheLimit_data();
    void columnCountKeepsCellsWithinTheLimit();
    void draggingABookAcrossBooksStoresTheShelfOrder();
    void bookDroppedOnAGroupMovesIntoIt();
    void dropOnAGroupDissolvedMeanwhileStoresNothing();
    void hoverCountsFollowTheShelfsReloads();
    void releaseWhereNoCellIsStoresNothing();
    void groupDroppedOnABookStoresNothing();
    void tapsAndRightClicksOpenTheirTargets();
    void programHandlersOpenTheMenuAndTheGroupPage();

private:
    QWidget *coverOf(const QString &id) const;

    std::unique_ptr<ShelfFixture> m_f;
    std::unique_ptr<TestWindow> m_window;
    /* Neither pointer owns its object: the logic is held by the registry and the grid by the
       window's page. init() sets both again for the next test. */
    HomePageLogic *m_logic = nullptr;
    GridShelf *m_grid = nullptr;
};

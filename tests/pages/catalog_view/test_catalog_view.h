/*
 * Declares the Qt Test class that drives the catalogue view with the mouse, with small helpers to
 * find lists, rows and menu titles.
 */
#pragma once

#include <memory>

#include <QObject>
#include <QPoint>

struct BookFixture;
class CatalogListView;
class CatalogView;
class TestWindow;
class QWidget;

class TestCatalogView final : public QObject
{
    Q_OBJECT

public:
    TestCatalogView();
    ~TestCatalogView() override;

private slots:
    void init();
    void cleanup();

    void showsBothTabsWithTheOpenChapterMarked();
    void emptyTabInvitesToCreate();
    void tapsAndRightClicksActOnTheRowUnderThePointer();
    void sortButtonSwitchesTheOrder();
    void draggingARowStoresTheNewPlace();
    void readerCatalogHasNoSortButtonAndMarksThePage();

private:
    /* Callers use the result unchecked where the tab is known to exist. */
    CatalogListView *list(int tab) const;
    QPoint rowCentre(int tab, int row) const;
    QStringList popupTitles() const;

    std::unique_ptr<BookFixture> m_f;
    std::unique_ptr<TestWindow> m_window;
    /* Not owned here: it lives and dies with its page. */
    CatalogView *m_view = nullptr;
};

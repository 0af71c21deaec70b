/*
 * Runs a real CatalogView in a small test window and drives it with mouse events sent straight to
 * its widgets. Positions come from the list's own row rectangles, so a test names a row by its
 * index among the rows shown at that moment, and opening a volume shifts the indexes below it.
 * Results are read from the rows, the current popup, the recorded toasts, the stored order and the
 * pixels of grabbed pictures. Since much of the work finishes later, tests settle or retry before
 * they look.
 */
#include "test_catalog_view.h"

#include <QDir>
#include <QMouseEvent>
#include <QTest>
#include <QVBoxLayout>

#include "catalog_text.h"
#include "core/setting/setting_utils.h"
#include "pages/book_fixture.h"
#include "pages/book_page/tab_controller.h"
#include "pages/catalog_view/catalog_drag.h"
#include "pages/catalog_view/catalog_list_view.h"
#include "pages/catalog_view/catalog_logic.h"
#include "pages/catalog_view/catalog_tab_bar.h"
#include "pages/catalog_view/catalog_view.h"
#include "pages/catalog_view/group_list_logic.h"
#include "support/test_window.h"
#include "widgets/ov_navigator/ov_navigator.h"
#include "widgets/ov_popup/ov_list_popup.h"
#include "widgets/ov_popup/ov_popup_view.h"
#include "widgets/ov_popup/popup_utils.h"
#include "widgets/ov_theme/ov_theme_utils.h"

namespace {

// sendEvent delivers before it returns and does no hit testing, so the caller must name the widget
// that handles the mouse, for a list its viewport. The first button is the one that changed, the
// second argument holds those still down after the event.
void sendMouse(QWidget *target, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(pos), QPointF(target->mapToGlobal(pos)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

void click(QWidget *target, QPoint pos, Qt::MouseButton button = Qt::LeftButton)
{
    sendMouse(target, QEvent::MouseButtonPress, pos, button, button);
    sendMouse(target, QEvent::MouseButtonRelease, pos, button, Qt::NoButton);
}

// The pictures are for looking at; the tests check pixels on grabs of their own.
QString savePicture(QWidget *widget, const QString &name)
{
    const QString path = QDir(TestEnv::outputDir(QStringLiteral("catalog_view"))).filePath(name);
    widget->grab().save(path);
    return path;
}

// How many pixels of the picture are close to the colour.
int pixelsNear(const QImage &image, QColor colour, int tolerance = 24)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Adds up the differences of the three channels and ignores alpha. With the default
            // tolerance of 24, a pixel off by 10, 10 and 3 gives 23 and counts; one off by 10, 10
            // and 4 does not.
            if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green())
                    + std::abs(c.blue() - colour.blue())
                < tolerance)
                ++count;
        }
    }
    return count;
}

} // namespace

TestCatalogView::TestCatalogView() = default;
TestCatalogView::~TestCatalogView() = default;

void TestCatalogView::init()
{
    m_f = std::make_unique<BookFixture>();
    m_window = std::make_unique<TestWindow>(QSize(300, 420));
    // A page colour under the catalogue, as the editing screen's left area has.
    auto *page = new QWidget;
    page->setAutoFillBackground(true);
    page->setPalette(OvThemeUtils::getColors(m_window->window()).palette());
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    m_view = new CatalogView(m_f->logic->editorCatalogLogic(), false);
    // The layout makes the page the parent of the view, so the view is deleted along with it.
    layout->addWidget(m_view);
    m_window->navigator()->pushPage(page);
    TestWindow::settle();
    BookFixture::settle();
}

void TestCatalogView::cleanup()
{
    // The popup is closed while the window still exists.
    PopupUtils::dismiss();
    // Reset here and not in the sorting test, because a failed check there returns before the
    // second click switches the order back.
    await(SettingUtils::isCatalogReverse().setValue(false));
    m_window.reset();
    m_f.reset();
}

// Tab 0 holds the catalogue and tab 1 the related notes. Gives null when the tab's group or its
// list is not found.
CatalogListView *TestCatalogView::list(int tab) const
{
    QWidget *group = m_view->findChild<QWidget *>(QStringLiteral("catalogList%1").arg(tab));
    return group ? group->findChild<CatalogListView *>() : nullptr;
}

// In viewport coordinates, so clicks using it go to the viewport. Rows are 32 px high: row 2 spans
// y 64 to 95 and its centre is y 79.
QPoint TestCatalogView::rowCentre(int tab, int row) const
{
    return list(tab)->rowRect(row).center();
}

// Empty when no popup or no list menu is up, so a retrying comparison simply waits for the menu.
// Danger entries end in "!".
QStringList TestCatalogView::popupTitles() const
{
    QStringList titles;
    if (OvPopupView *popup = PopupUtils::current()) {
        if (auto *menu = popup->findChild<OvListPopup *>()) {
            for (const OvPopupItem &item : menu->items())
                titles << item.title + (item.isDanger ? QStringLiteral("!") : QString());
        }
    }
    return titles;
}

void TestCatalogView::showsBothTabsWithTheOpenChapterMarked()
{
    const SmallBook &small = m_f->small;
    // The view made in init started before this chapter was opened, which is why a second view is
    // needed to see the reveal at start.
    m_f->logic->openTabPage(small.chapters[1], false);
    // A view that starts reveals the selected tab's chapter: its volume opens.
    auto *second = new CatalogView(m_f->logic->editorCatalogLogic(), false);
    second->resize(300, 300);
    second->show();
    QTRY_VERIFY(m_f->logic->catalogNodes().at(0).isExpand);
    // The open state belongs to the shared logic, so the volume stays open in the first view after
    // this one is gone.
    delete second;
    TestWindow::settle();

    CatalogListView *catalog = list(0);
    QVERIFY(catalog && catalog->isVisible());
    QCOMPARE(rowNames(catalog->rows()), QStringLiteral("第一卷 第1章 第2章 第二卷 番外"));
    // Two rows of 32 px above it put the third at y 64, across the full width of the viewport.
    QCOMPARE(catalog->rowRect(2), QRect(0, 64, catalog->viewport()->width(), 32));
    const QString catalogShot = savePicture(m_window->window(), QStringLiteral("catalog_tab.png"));

    // The marked row carries the main colour, the others do not.
    const OvBaseTheme colors = OvThemeUtils::getColors(m_view);
    const QImage picture = catalog->viewport()->grab().toImage();
    // Row 2 is 第2章, the chapter opened above, and row 1 is its unmarked neighbour. A low bound is
    // enough, as the number of coloured pixels depends on the font.
    QVERIFY(pixelsNear(picture.copy(catalog->rowRect(2)), colors.theme) > 10);
    QCOMPARE(pixelsNear(picture.copy(catalog->rowRect(1)), colors.theme), 0);

    // The tab strip switches to the related notes.
    auto *tabBar = m_view->findChild<CatalogTabBar *>();
    click(tabBar, tabBar->labelRect(1).center());
    TestWindow::settle();
    QCOMPARE(m_f->logic->editorCatalogLogic()->tabIndex().value(), 1);
    QVERIFY(list(1)->isVisible());
    QVERIFY(!list(0)->isVisible());
    QCOMPARE(rowNames(list(1)->rows()), QStringLiteral("大纲 人物"));
    const QString relateShot = savePicture(m_window->window(), QStringLiteral("relate_tab.png"));

    // The dark colours reach the rows without a rebuild of the list.
    CatalogListView *before = list(0);
    await(SettingUtils::themeMode().setValue(ThemeMode::Dark));
    m_f->logic->editorCatalogLogic()->tabController()->animateTo(0);
    // init gave the page its palette once, so the new colours have to be set on it by hand.
    m_view->parentWidget()->setPalette(OvThemeUtils::getColors(m_view).palette());
    TestWindow::settle();
    // The same pointer shows that the list widget was kept.
    QCOMPARE(list(0), before);
    const QString darkShot = savePicture(m_window->window(), QStringLiteral("catalog_tab_dark.png"));
    // The colours are fetched again, as the copy taken earlier holds the light ones.
    QVERIFY(pixelsNear(before->viewport()->grab().toImage(), OvThemeUtils::getColors(m_view).text66) > 10);
    await(SettingUtils::themeMode().setValue(ThemeMode::Light));
    qInfo().noquote() << "pictures:" << catalogShot << relateShot << darkShot;
}

void TestCatalogView::emptyTabInvitesToCreate()
{
    for (const Article &note : m_f->small.notes)
        await(ArticleHelper::remove(note, true));
    BookFixture::settle();
    m_f->logic->editorCatalogLogic()->tabController()->animateTo(1);
    TestWindow::settle();
    CatalogListView *notes = list(1);
    QVERIFY(notes->rows().isEmpty());
    savePicture(m_window->window(), QStringLiteral("relate_tab_empty.png"));
    const QImage picture = notes->viewport()->grab().toImage();
    // With no rows left, pixels in this grey come from the hint text. The wider tolerance of 40
    // also takes in its softened edges.
    QVERIFY(pixelsNear(picture, OvThemeUtils::getColors(m_view).text99, 40) > 10);

    // A right click there opens the menu of that tab.
    click(notes->viewport(), notes->viewport()->rect().center(), Qt::RightButton);
    QTRY_COMPARE(popupTitles(), QStringList{QStringLiteral("新建相关")});
}

void TestCatalogView::tapsAndRightClicksActOnTheRowUnderThePointer()
{
    const SmallBook &small = m_f->small;
    CatalogListView *catalog = list(0);
    QWidget *viewport = catalog->viewport();

    click(viewport, rowCentre(0, 1)); // 第二卷
    QTRY_VERIFY(m_f->logic->catalogNodes().at(1).isExpand);
    // Opening 第二卷 puts its two chapters at rows 2 and 3, so the next click on row 3 meets 第4章,
    // which is chapters[3].
    QCOMPARE(rowNames(catalog->rows()), QStringLiteral("第一卷 第二卷 第3章 第4章 番外"));
    click(viewport, rowCentre(0, 3)); // 第4章
    QTRY_COMPARE(m_f->tabIds(), QStringList{small.chapters[3].id});

    // The menu acts on release, not on press.
    sendMouse(viewport, QEvent::MouseButtonPress, rowCentre(0, 2), Qt::RightButton, Qt::RightButton);
    // Gives a menu opened by the press time to appear; without it the check below could pass too
    // early.
    BookFixture::settle();
    QVERIFY(!PopupUtils::isShowing());
    sendMouse(viewport, QEvent::MouseButtonRelease, rowCentre(0, 2), Qt::RightButton, Qt::NoButton);
    QTRY_COMPARE(popupTitles(),
        (QStringList{"新建章节", "新建分卷", "重命名", "移至分卷", "导出章节", "详细信息", "删除章节!"}));
    // Closed so that the next comparison cannot be met by the menu already read.
    PopupUtils::dismiss();

    click(viewport, rowCentre(0, 0), Qt::RightButton);
    QTRY_COMPARE(popupTitles(), (QStringList{"新建章节", "新建分卷", "重命名", "导出分卷", "详细信息", "删除分卷!"}));
    PopupUtils::dismiss();

    // Below the rows: the catalogue's own menu.
    click(viewport, QPoint(40, viewport->height() - 10), Qt::RightButton);
    QTRY_COMPARE(popupTitles(), (QStringList{"新建章节", "新建分卷"}));
    PopupUtils::dismiss();

    // A row deleted since the tree was drawn gives a toast and no menu.
    await(AppDb::articleDao().remove(small.chapters[2]));
    // Row 2 is 第3章, that is chapters[2], the one just removed from the database.
    click(viewport, rowCentre(0, 2), Qt::RightButton);
    BookFixture::settle();
    QVERIFY(!PopupUtils::isShowing());
    QCOMPARE(m_f->ui.log().last(), QStringLiteral("toast:文章不存在"));
}

void TestCatalogView::sortButtonSwitchesTheOrder()
{
    QWidget *sort = m_view->findChild<QWidget *>(QStringLiteral("catalogSortButton"));
    QVERIFY(sort && sort->isVisible());
    // It stands at the right end of the tab strip, 5 px in.
    QCOMPARE(sort->mapTo(m_view, QPoint(sort->width(), 0)).x(), m_view->width() - 5);

    click(sort, sort->rect().center());
    QTRY_VERIFY(SettingUtils::isCatalogReverse().getValue());
    QCOMPARE(m_f->ui.log().last(), QStringLiteral("toast:倒序显示"));
    // Only the volumes change places; 番外, which is in no volume, stays last.
    QCOMPARE(rowNames(list(0)->rows()), QStringLiteral("第二卷 第一卷 番外"));
    savePicture(m_window->window(), QStringLiteral("catalog_reverse.png"));

    click(sort, sort->rect().center());
    QTRY_VERIFY(!SettingUtils::isCatalogReverse().getValue());
    QCOMPARE(m_f->ui.log().last(), QStringLiteral("toast:正序显示"));
    QCOMPARE(rowNames(list(0)->rows()), QStringLiteral("第一卷 第二卷 番外"));
}

void TestCatalogView::draggingARowStoresTheNewPlace()
{
    const SmallBook &small = m_f->small;
    // Opens the first volume so that 第1章 is on screen as a drop target; 番外 then moves to row 4.
    m_f->logic->editorCatalogLogic()->catalogListLogic()->toggleNode(small.volumes[0].id);
    TestWindow::settle();
    CatalogListView *catalog = list(0);
    QWidget *viewport = catalog->viewport();
    QCOMPARE(rowNames(catalog->rows()), QStringLiteral("第一卷 第1章 第2章 第二卷 番外"));

    // 番外 onto 第1章: out of no volume into the first, right after it.
    const QPoint from = rowCentre(0, 4);
    const QPoint to = rowCentre(0, 1);
    sendMouse(viewport, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    // The first move, 12 px up, is enough to start the drag. A move changes no button, so the left
    // one appears just among those held.
    sendMouse(viewport, QEvent::MouseMove, from + QPoint(0, -12), Qt::NoButton, Qt::LeftButton);
    QVERIFY(CatalogDrag::dragNode().value());
    sendMouse(viewport, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    QCOMPARE(CatalogDrag::targetNode().value()->id, small.chapters[0].id);
    // The line below the target shows where it lands.
    const QImage during = viewport->grab().toImage();
    savePicture(m_window->window(), QStringLiteral("catalog_drag.png"));
    const QRect target = catalog->rowRect(1);
    // bottom() is the last pixel line inside the row: row 1 starts at y 32 and is 32 px high, so y
    // 63 is sampled.
    QCOMPARE(during.pixelColor(target.left() + 40, target.bottom()), OvThemeUtils::getColors(m_view).theme);
    sendMouse(viewport, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    // The drag state is reached through static functions, not through the view, so the release has
    // to clear it at once.
    QVERIFY(!CatalogDrag::dragNode().value());
    BookFixture::settle();
    // Brackets hold a volume's chapters and the bar sets off the notes. 番外 now stands between 第1章
    // and 第2章, and no chapter is left outside a volume.
    QCOMPARE(storedCatalog(small.book.id), QStringLiteral("第一卷[第1章 番外 第2章] 第二卷[第3章 第4章] | 大纲 人物"));
    // The tap that ends a drag opens nothing.
    QVERIFY(m_f->logic->tagLogics().isEmpty());
}

void TestCatalogView::readerCatalogHasNoSortButtonAndMarksThePage()
{
    CatalogLogic *reader = m_f->logic->readerCatalogLogic();
    // The same chapter is marked for reading and opened as an editor tab, so the editor's colour
    // would show on this view if its mark leaked in.
    reader->readerArticleId().set(m_f->small.chapters[4].id);
    m_f->logic->openTabPage(m_f->small.chapters[4], false);
    auto *view = new CatalogView(reader, false);
    view->resize(300, 300);
    view->show();
    TestWindow::settle();
    QVERIFY(!view->findChild<QWidget *>(QStringLiteral("catalogSortButton")));
    CatalogListView *rows = view->findChild<QWidget *>(QStringLiteral("catalogList0"))->findChild<CatalogListView *>();
    const QImage picture = rows->viewport()->grab().toImage();
    // Both volumes are closed, so 番外 is row 2, after 第一卷 and 第二卷.
    QVERIFY(pixelsNear(picture.copy(rows->rowRect(2)), argb(0xFFCC4141), 40) > 5);
    // The editor's tab is not marked here.
    QCOMPARE(pixelsNear(picture, OvThemeUtils::getColors(view).theme), 0);
    // Rows take no right click in the reading mode; its free area still opens the catalogue menu.
    click(rows->viewport(), rows->rowRect(2).center(), Qt::RightButton);
    BookFixture::settle();
    QVERIFY(!PopupUtils::isShowing());
    click(rows->viewport(), QPoint(40, rows->viewport()->height() - 10), Qt::RightButton);
    QTRY_COMPARE(popupTitles(), (QStringList{"新建章节", "新建分卷"}));
    // This view has no parent to delete it, and it must go before cleanup drops the book whose
    // logic it shows.
    delete view;
}

/*
 * Renders covers, group tiles and the list and classic shelves, and checks pixels, geometry and
 * the actions that clicks trigger. init() gives each test a fixture, the cover settings switched
 * on, a registered HomePageLogic and a window. Shelves are pushed as pages through showInPage()
 * and clicked with ShelfMouse, and the fixture's actions list records what was opened. Some tests
 * change settings while covers exist, so the covers have to follow them live.
 */
#include "test_shelf_views.h"

#include <QTest>
#include <QVBoxLayout>

#include "core/logic/logic_registry.h"
#include "core/setting/setting_utils.h"
#include "pages/home_page/classic_shelf.h"
#include "pages/home_page/cover_parts.h"
#include "pages/home_page/group_cover.h"
#include "pages/home_page/home_page_logic.h"
#include "pages/home_page/list_shelf.h"
#include "pages/home_page/normal_book_cover.h"
#include "shelf_fixture.h"
#include "shelf_mouse.h"
#include "support/test_window.h"
#include "widgets/ov_image/ov_image.h"
#include "widgets/ov_navigator/ov_navigator.h"
#include "widgets/ov_text/ov_text.h"
#include "widgets/ov_theme/ov_theme_scope.h"
#include "widgets/ov_theme/ov_theme_utils.h"

namespace {

// Awaits each write in turn, so the covers can be checked soon after. The values live outside the
// test object, which is why init() and cleanup() both set them back to true.
void setCoverSettings(bool flag, bool followTheme, bool shadow)
{
    await(SettingUtils::isShowFlag().setValue(flag));
    await(SettingUtils::isFlagFollowTheme().setValue(followTheme));
    await(SettingUtils::isShowShadow().setValue(shadow));
}

// The widget of the shelf entry with that id (rows and cards carry it as "rowId").
QWidget *entryOf(QWidget *root, const QString &id)
{
    // The search covers the whole subtree and takes the first match. A widget without rowId reads
    // as an empty string, so the id must not be empty.
    for (QWidget *w : root->findChildren<QWidget *>()) {
        if (w->property("rowId").toString() == id)
            return w;
    }
    return nullptr;
}

// The layout makes page the parent of view, so the caller must not delete view itself. Without
// margins the view fills the page. Both settle calls run before returning, so callers can grab or
// click at once.
QWidget *showInPage(TestWindow &window, QWidget *view)
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
    window.navigator()->pushPage(page);
    TestWindow::settle();
    ShelfFixture::settle();
    return page;
}

} // namespace

TestShelfViews::TestShelfViews() = default;
TestShelfViews::~TestShelfViews() = default;

void TestShelfViews::init()
{
    m_f = std::make_unique<ShelfFixture>();
    setCoverSettings(true, true, true);
    m_logic = LogicRegistry::instance().put(new HomePageLogic, QString(), nullptr, true);
    ShelfFixture::settle();
    m_window = std::make_unique<TestWindow>(QSize(900, 700));
}

// The window goes first because the shelves on its pages point into m_logic->items(), which
// belongs to the logic in the registry. The settings are restored as well, since a test may leave
// the ribbon or the shadow off.
void TestShelfViews::cleanup()
{
    m_window.reset();
    setCoverSettings(true, true, true);
    LogicRegistry::instance().clear();
    m_f.reset();
}

// Samples one pixel at the centre of the band: the theme colour while the ribbon follows the
// theme, 0xFFFF9204 when it does not, and neither once the ribbon is off. The same cover is kept
// throughout, so it has to react to the changed settings.
void TestShelfViews::ribbonFollowsTheSettings()
{
    auto *cover = new NormalBookCover(m_f->a, 1, {.showHoverInfo = false});
    showInPage(*m_window, cover);
    // The band is drawn even for an empty tag; its centre stays put when it is turned.
    QVERIFY(m_f->a.flag.isEmpty());
    const QPoint centre = cover->ribbonBand().center().toPoint();
    const QColor theme = OvThemeUtils::getColors(cover).theme;
    QCOMPARE(cover->grab().toImage().pixelColor(centre), theme);

    setCoverSettings(true, false, true);
    TestWindow::settle();
    QCOMPARE(cover->ribbonColor(), QColor::fromRgba(0xFFFF9204));
    QCOMPARE(cover->grab().toImage().pixelColor(centre), QColor::fromRgba(0xFFFF9204));

    setCoverSettings(false, false, true);
    TestWindow::settle();
    QVERIFY(!cover->isShowingRibbon());
    const QColor without = cover->grab().toImage().pixelColor(centre);
    QVERIFY(without != QColor::fromRgba(0xFFFF9204) && without != theme);
    ShelfMouse::savePicture(cover, QStringLiteral("cover_without_ribbon.png"));
}

// A shadow needs both the setting and the option. With the setting on, classic has none because
// its option says no; turning the setting off takes it from grid and tile, which were built
// earlier.
void TestShelfViews::shadowNeedsTheSettingAndTheOption()
{
    NormalBookCover grid(m_f->a, 0.95);
    NormalBookCover classic(m_f->a, 0.95, {.showDefaultCover = false, .showShadow = false});
    GroupCover tile(m_f->one, 0.95);
    QVERIFY(grid.isShowingShadow());
    QVERIFY(!classic.isShowingShadow());
    QVERIFY(tile.isShowingShadow());
    // In the classic mode the cover shows no picture of its own and its more area is unseen but there.
    QVERIFY(!classic.picture());
    QVERIFY(grid.picture());
    // A tint with alpha 0 hides the button without removing it; classicCardsActByKind clicks this
    // area and gets the book menu.
    QCOMPARE(classic.moreButton()->tint().alpha(), 0);
    QCOMPARE(grid.moreButton()->tint(), QColor::fromRgba(0xDDFFFFFF));
    setCoverSettings(true, true, false);
    QVERIFY(!grid.isShowingShadow());
    QVERIFY(!tile.isShowingShadow());
}

void TestShelfViews::hoverShowsTheCountsReadFromTheDatabase()
{
    const SmallBook small = m_f->db->buildSmallBook();
    auto *cover = new NormalBookCover(small.book, 1);
    showInPage(*m_window, cover);
    QCOMPARE(cover->book().volumeCount, 2);
    QCOMPARE(cover->book().chapterCount, 5);
    const QImage before = cover->grab().toImage();
    QEnterEvent enter(QPointF(20, 80), QPointF(20, 80), cover->mapToGlobal(QPointF(20, 80)));
    QApplication::sendEvent(cover, &enter);
    QVERIFY(cover->isHovered());
    const QImage hovered = cover->grab().toImage();
    ShelfMouse::savePicture(cover, QStringLiteral("cover_hover.png"));
    // The darkened box covers the picture.
    QVERIFY(hovered.pixelColor(60, 140).lightness() < before.pixelColor(60, 140).lightness());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(cover, &leave);
    QVERIFY(!cover->isHovered());

    // A list row shows the counts too, once they are read.
    auto *items = new ObservableList<ShelfItem>(m_window->window());
    items->assign({ShelfItem(small.book)});
    QWidget *page = showInPage(*m_window, new ListShelf(items));
    auto *counts = page->findChild<OvText *>(QStringLiteral("rowCounts"));
    QVERIFY(counts);
    // The counts can arrive after the row is built, so the check is retried. The trailing space
    // ends the chapter count; what follows it is not compared.
    QTRY_VERIFY(counts->text().startsWith(QStringLiteral("2卷 5章 ")));
}

void TestShelfViews::groupTileShowsAtMostFourCovers()
{
    Group many = m_f->one;
    many.covers = {QString(), QString(), QString(), QString(), QString(), QString()};
    GroupCover full(many, 0.95);
    QCOMPARE(full.smallCovers().size(), 4);
    // Empty entries show the default picture.
    QCOMPARE(full.smallCovers().at(0)->findChild<OvImage *>()->path(), QString::fromLatin1(CoverParts::defaultCover));
    GroupCover bare(m_f->two, 0.95);
    QVERIFY(bare.smallCovers().isEmpty());
    // Two columns, 3 apart, rows 6 apart.
    const QRectF first = GroupCover::smallCoverRect(0, 0.95);
    // Index 3 sits in the second row and second column, so comparing it with index 0 checks the
    // row gap and the column order together.
    const QRectF fourth = GroupCover::smallCoverRect(3, 0.95);
    QCOMPARE(fourth.top() - first.bottom(), 6.0);
    QVERIFY(fourth.left() > first.right());
}

// The tile of a group lies on the page as a slightly raised box of the page's own mode: pale on the light page,
// dark on the dark one.
void TestShelfViews::groupTileTakesTheMode()
{
    // 二组 has no small covers, so none can hide the box at the tile's centre. The pixel there must
    // differ from the page yet stay within 50 of its lightness, on a scale of 0 to 255: a pale box
    // on a dark page would fail.
    for (const bool dark : {false, true}) {
        const OvBaseTheme colours = dark ? OvBaseTheme(OvDarkTheme()) : OvBaseTheme(OvThemeUtils::themes().first());
        OvThemeScope scope(colours);
        scope.setAutoFillBackground(true);
        auto *tile = new GroupCover(m_f->two, 0.95, false, false, &scope);
        scope.resize(tile->size() + QSize(20, 20));
        tile->move(10, 10);
        scope.show();
        QVERIFY(QTest::qWaitForWindowExposed(&scope));
        const QColor shown = scope.grab().toImage().pixelColor(tile->geometry().center());
        const QColor page = colours.pageF7;
        QVERIFY2(shown != page && std::abs(shown.lightness() - page.lightness()) < 50,
            qPrintable(QStringLiteral("%1 on %2").arg(shown.name(), page.name())));
    }
}

// Six clicks leave five log entries, since the right click on the group row adds nothing. The more
// button opens a sheet for both kinds.
void TestShelfViews::listRowsActByKind()
{
    QWidget *page = showInPage(*m_window, new ListShelf(&m_logic->items()));
    ShelfMouse::savePicture(m_window->window(), QStringLiteral("shelf_list.png"));
    ShelfMouse mouse(m_window->window());
    QWidget *bookRow = entryOf(page, m_f->a.id);
    QWidget *groupRow = entryOf(page, m_f->one.id);
    QVERIFY(bookRow && groupRow);
    QCOMPARE(bookRow->height(), qRound(ListShelf::rowHeight));
    mouse.click(ShelfMouse::centreOf(bookRow));
    mouse.click(ShelfMouse::centreOf(groupRow));
    mouse.click(ShelfMouse::centreOf(bookRow), Qt::RightButton);
    // No right-click menu on a group row.
    mouse.click(ShelfMouse::centreOf(groupRow), Qt::RightButton);
    mouse.click(ShelfMouse::centreOf(bookRow->findChild<QWidget *>(QStringLiteral("rowMore"))));
    mouse.click(ShelfMouse::centreOf(groupRow->findChild<QWidget *>(QStringLiteral("rowMore"))));
    QCOMPARE(m_f->actions, QStringList({"open:书A", "group:一组", "bookMenu:书A", "bookSheet:书A", "groupSheet:一组"}));
    // A long press opens the sheet and no tap follows.
    m_f->actions.clear();
    // The button is held until the sheet's entry appears, then released; the second comparison
    // would fail if the release added open:书A.
    mouse.press(ShelfMouse::centreOf(bookRow));
    QTRY_COMPARE(m_f->actions, QStringList{QStringLiteral("bookSheet:书A")});
    mouse.release(ShelfMouse::centreOf(bookRow));
    QCOMPARE(m_f->actions, QStringList{QStringLiteral("bookSheet:书A")});
}

// Seven clicks leave six entries. Unlike in the list, a book's more area opens the menu here, and
// a group has two places: the label opens its sheet, the more button its menu.
void TestShelfViews::classicCardsActByKind()
{
    QWidget *page = showInPage(*m_window, new ClassicShelf(&m_logic->items()));
    ShelfMouse::savePicture(m_window->window(), QStringLiteral("shelf_classic.png"));
    ShelfMouse mouse(m_window->window());
    QWidget *bookCard = entryOf(page, m_f->a.id);
    QWidget *groupCard = entryOf(page, m_f->one.id);
    QVERIFY(bookCard && groupCard);
    QCOMPARE(bookCard->size(), CoverParts::coverSize(0.95).toSize());
    mouse.click(ShelfMouse::centreOf(bookCard));
    mouse.click(ShelfMouse::centreOf(groupCard));
    mouse.click(ShelfMouse::centreOf(bookCard), Qt::RightButton);
    // Group cards have no right-click menu.
    mouse.click(ShelfMouse::centreOf(groupCard), Qt::RightButton);
    // The unseen more area of a book, the label and the more button of a group.
    mouse.click(ShelfMouse::centreOf(bookCard->findChild<QWidget *>(QStringLiteral("coverMore"))));
    mouse.click(ShelfMouse::centreOf(groupCard->findChild<QWidget *>(QStringLiteral("groupLabel"))));
    QWidget *groupMore = groupCard->findChild<QWidget *>(QStringLiteral("coverMore"));
    mouse.click(groupMore->mapToGlobal(QPoint(groupMore->width() / 2, 2)));
    QCOMPARE(m_f->actions,
        QStringList({"open:书A", "group:一组", "bookMenu:书A", "bookMenu:书A", "groupSheet:一组", "groupMenu:一组"}));
}

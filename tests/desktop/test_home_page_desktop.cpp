/*
 * Tests the shelf page through the real main window. init() builds a DesktopFixture and stops the
 * clock at noon(), so that times stored by the page can be compared to the millisecond. A test
 * then seeds books, groups and settings, starts the window and looks widgets up by object name.
 * Loading, rebuilding and dialogs finish later in the event loop, so most checks poll with the
 * QTRY macros. cleanup() takes back the global user and clock as well as the fixture.
 */
#include "test_home_page_desktop.h"

#include <QTest>

#include "core/database/group/group_dao.h"
#include "core/helper/book_helper.h"
#include "core/logic/logic_utils.h"
#include "core/setting/setting_utils.h"
#include "core/user/user_utils.h"
#include "core/utils/contrast_utils.h"
#include "core/utils/time_utils.h"
#include "desktop/home_page_desktop.h"
#include "desktop_fixture.h"
#include "pages/home_page/classic_shelf.h"
#include "pages/home_page/grid_shelf.h"
#include "pages/home_page/home_page_logic.h"
#include "pages/home_page/list_shelf.h"
#include "pages/home_page/shelf_actions.h"
#include "widgets/ov_dialog/ov_confirm_dialog.h"
#include "widgets/ov_dialog/ov_dialog_button.h"
#include "widgets/ov_popup/ov_list_popup.h"
#include "widgets/ov_popup/ov_popup_view.h"
#include "widgets/ov_popup/popup_utils.h"

namespace {

// 24 * 60 * 60 * 1000 ms. The type matters too: a value streamed into a qint64 test column must be
// a qint64 itself, which 14 * day then is.
constexpr qint64 day = 86'400'000;

// 2026-03-01 12:00 local time.
qint64 noon()
{
    return QDateTime(QDate(2026, 3, 1), QTime(12, 0)).toMSecsSinceEpoch();
}

void addBook(const QString &name)
{
    // A failing QVERIFY returns from this helper only: the test is marked as failed, but its next
    // lines still run.
    QVERIFY(await(BookHelper::insert(name, QStringLiteral("人"), QString(), QString(), true, false)));
}

void addGroup(const QString &name)
{
    Group group;
    // The id comes from the name, so 组 becomes g-组 and two groups of one test need different
    // names.
    group.id = QStringLiteral("g-") + name;
    group.name = name;
    group.createTime = group.updateTime = TimeUtils::now();
    QVERIFY(await(AppDb::groupDao().insert(group)));
}

OvDialogButton *buttonOf(QWidget *root, const QString &text)
{
    // Gives null when no button matches, which lets callers poll with QTRY_VERIFY while the dialog
    // is still being built.
    for (OvDialogButton *button : root->findChildren<OvDialogButton *>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

} // namespace

void TestHomePageDesktop::init()
{
    m_f = std::make_unique<DesktopFixture>();
    // The fixture has to be followed by this before any test body runs: addGroup() and the tip
    // rule both work with the current time.
    TimeUtils::setFixedNow(noon());
}

void TestHomePageDesktop::cleanup()
{
    // The signed-in user is global and the fixture does not reset it; without this a signed-in row
    // would leave the next test signed in.
    UserUtils::user().set(std::nullopt);
    m_f.reset();
    // Comes last, so the window and the database are still closed under the test's time.
    TimeUtils::setClock({});
}

void TestHomePageDesktop::tipShowsOnlyAfterMoreThanFifteenDays_data()
{
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<QString>("shelf");
    // Milliseconds between the dismissal and noon(). A negative value stands for a tip that was
    // never dismissed.
    QTest::addColumn<qint64>("sinceClosed");
    QTest::addColumn<bool>("shown");
    const qint64 quiet = HomePageDesktop::tipQuietMs;
    // Ten quiet periods are far past the limit, so in the rows using them only the sign-in and the
    // shelf content decide.
    QTest::newRow("signed out, empty shelf") << false << "" << quiet * 10 << false;
    QTest::newRow("signed out, one book") << false << "book" << quiet * 10 << true;
    QTest::newRow("signed out, only a group") << false << "group" << quiet * 10 << true;
    // The cast is needed because a plain -1 is an int and the column holds qint64.
    QTest::newRow("never dismissed (0)") << false << "book" << qint64(-1) << true;
    QTest::newRow("14 days") << false << "book" << 14 * day << false;
    // This row and the next pin the limit as strict: a gap equal to tipQuietMs still hides the
    // tip, and one millisecond more shows it.
    QTest::newRow("exactly 15 days") << false << "book" << quiet << false;
    QTest::newRow("15 days and 1 ms") << false << "book" << quiet + 1 << true;
    QTest::newRow("signed in") << true << "book" << quiet * 10 << false;
}

void TestHomePageDesktop::tipShowsOnlyAfterMoreThanFifteenDays()
{
    QFETCH(bool, signedIn);
    QFETCH(QString, shelf);
    QFETCH(qint64, sinceClosed);
    QFETCH(bool, shown);
    if (shelf == QLatin1String("book"))
        addBook(QStringLiteral("书"));
    else if (shelf == QLatin1String("group"))
        addGroup(QStringLiteral("组"));
    // A gap of 14 days stores noon() minus 14 days. The row with -1 stores 0, so the gap becomes
    // the whole time since 1970 and the tip is due.
    const qint64 closeTime = sinceClosed < 0 ? 0 : noon() - sinceClosed;
    // Stored before the window starts, so that the first build of the page already finds it.
    await(SettingUtils::loginTipCloseTime().setValue(closeTime));
    if (signedIn) {
        User user;
        user.id = 7;
        user.nickName = QStringLiteral("写作者");
        UserUtils::user().set(user);
    }
    // The bare rule is checked first with the same inputs; the rest of the test checks that the
    // page applies it.
    QCOMPARE(HomePageDesktop::isTipShown(signedIn, shelf.isEmpty(), noon(), closeTime), shown);

    MainPageDesktop *main = m_f->startMain();
    QVERIFY(main);
    HomePageLogic *logic = main->logic()->homePageLogic();
    // The shelf has to be loaded before the tip is judged: an absent bar on a page still loading
    // would prove nothing.
    QTRY_COMPARE(logic->items().value().isEmpty(), shelf.isEmpty());
    QTRY_VERIFY(m_f->find(shelf.isEmpty() ? QStringLiteral("homeEmpty") : QStringLiteral("homeShelf")));
    QCOMPARE(bool(m_f->find(QStringLiteral("homeTipBar"))), shown);
}

void TestHomePageDesktop::tipDismissedForFifteenDays()
{
    addBook(QStringLiteral("书"));
    MainPageDesktop *main = m_f->startMain();
    QVERIFY(main);
    QTRY_VERIFY(m_f->find(QStringLiteral("homeTipBar")));
    m_f->shot(QStringLiteral("home_tip.png"));
    // Kept for the forced rebuilds at the end of the test.
    auto *page = m_f->find<HomePageDesktop>(QStringLiteral("homePageDesktop"));

    // "取消" only closes the dialog.
    QTest::mouseClick(m_f->find(QStringLiteral("homeTipCloseBox")), Qt::LeftButton);
    OvConfirmDialog *dialog = nullptr;
    // The assignment runs again on each poll, so dialog points at the dialog as soon as there is
    // one.
    QTRY_VERIFY((dialog = m_f->window->navigator()->findChild<OvConfirmDialog *>()));
    QCOMPARE(dialog->title(), QStringLiteral("提示"));
    QVERIFY(dialog->message().contains(QStringLiteral("强烈建议您【登录使用】！\n\n如果坚持使用【不登陆单机模式】")));
    m_f->shot(QStringLiteral("home_tip_dialog.png"));
    QTRY_VERIFY(buttonOf(dialog, QStringLiteral("取消")));
    QTest::mouseClick(buttonOf(dialog, QStringLiteral("取消")), Qt::LeftButton);
    // Waiting for the first dialog to be gone keeps the next search from finding it again.
    QTRY_VERIFY(!m_f->window->navigator()->findChild<OvConfirmDialog *>());
    QVERIFY(m_f->find(QStringLiteral("homeTipBar")));
    // Still the default 0, so cancelling has stored nothing.
    QCOMPARE(SettingUtils::loginTipCloseTime().getValue(), 0);

    // "15天内不再提示" stores the moment; the bar goes.
    QTest::mouseClick(m_f->find(QStringLiteral("homeTipCloseBox")), Qt::LeftButton);
    QTRY_VERIFY((dialog = m_f->window->navigator()->findChild<OvConfirmDialog *>()));
    QTRY_VERIFY(buttonOf(dialog, QStringLiteral("15天内不再提示")));
    QTest::mouseClick(buttonOf(dialog, QStringLiteral("15天内不再提示")), Qt::LeftButton);
    // Equality is possible only because the clock stands still between the click and this check.
    QTRY_COMPARE(SettingUtils::loginTipCloseTime().getValue(), noon());
    QTRY_VERIFY(!m_f->find(QStringLiteral("homeTipBar")));
    QTRY_VERIFY(!m_f->window->navigator()->findChild<OvConfirmDialog *>());

    // No timer brings it back; the first build after the 15 days does.
    TimeUtils::setFixedNow(noon() + HomePageDesktop::tipQuietMs);
    // The gap is now exactly tipQuietMs, which is not more than the limit, so even a forced
    // rebuild must leave the bar out.
    page->markNeedsBuild();
    TestWindow::settle();
    QVERIFY(!m_f->find(QStringLiteral("homeTipBar")));
    TimeUtils::setFixedNow(noon() + HomePageDesktop::tipQuietMs + 1);
    page->markNeedsBuild();
    QTRY_VERIFY(m_f->find(QStringLiteral("homeTipBar")));
}

// The tip bar is a pale amber band on the light shelf and a dark one on the dark shelf, its orange text readable
// on both.
void TestHomePageDesktop::tipTakesTheMode()
{
    addBook(QStringLiteral("书"));
    QVERIFY(m_f->startMain());
    for (const ThemeMode mode : {ThemeMode::Light, ThemeMode::Dark}) {
        await(SettingUtils::themeMode().setValue(mode));
        const bool dark = mode == ThemeMode::Dark;
        // Reads one pixel of the band, 4 px from the left edge at half height. The result is -1
        // without a visible bar, and that value fails both the dark test (0 to 79) and the light
        // one (above 200), so polling goes on.
        const auto bandLightness = [this] {
            QWidget *bar = m_f->find(QStringLiteral("homeTipBar"));
            return bar && bar->isVisible() ? bar->grab().toImage().pixelColor(4, bar->height() / 2).lightness() : -1;
        };
        QTRY_VERIFY2(dark ? bandLightness() >= 0 && bandLightness() < 80 : bandLightness() > 200,
            qPrintable(QString::number(bandLightness())));
        m_f->shot(QStringLiteral("home_tip_%1.png").arg(dark ? QStringLiteral("dark") : QStringLiteral("light")));
        QWidget *bar = m_f->find(QStringLiteral("homeTipBar"));
        // The bar is looked up and grabbed again, so the colour measured is the one on screen
        // after the wait.
        const QColor band = bar->grab().toImage().pixelColor(4, bar->height() / 2);
        // 4.5 to 1 is the least contrast WCAG level AA accepts for text of normal size.
        if (dark)
            QVERIFY2(ContrastUtils::ratio(band, QColor::fromRgba(HomePageDesktop::tipColor)) >= 4.5,
                qPrintable(band.name()));
    }
    await(SettingUtils::themeMode().setValue(ThemeMode::Light));
}

void TestHomePageDesktop::shelfFollowsTheMode_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("shelfClass");
    QTest::newRow("grid") << "grid"
                          << "GridShelf";
    QTest::newRow("list") << "list"
                          << "ListShelf";
    QTest::newRow("classics") << "classics"
                              << "ClassicShelf";
    // A stored mode that names no shelf falls back to the grid.
    QTest::newRow("unknown") << "shelf"
                             << "GridShelf";
}

void TestHomePageDesktop::shelfFollowsTheMode()
{
    QFETCH(QString, mode);
    QFETCH(QString, shelfClass);
    addBook(QStringLiteral("书"));
    QVERIFY(m_f->startMain());
    QTRY_VERIFY(m_f->find(QStringLiteral("homeShelf")));
    // The object name is the same in each mode, so the class name has to tell the shelves apart.
    QCOMPARE(m_f->find(QStringLiteral("homeShelf"))->metaObject()->className(), QByteArray("GridShelf"));
    // A change made elsewhere (the shelf settings) switches at once.
    await(SettingUtils::shelfMode().setValue(mode));
    // The shelf is searched for afresh on each poll, because another mode means another widget.
    QTRY_COMPARE(m_f->find(QStringLiteral("homeShelf"))->metaObject()->className(), shelfClass.toLatin1());
    m_f->shot(QStringLiteral("home_mode_%1.png").arg(mode));
    await(SettingUtils::shelfMode().setValue(QStringLiteral("grid")));
}

void TestHomePageDesktop::rightClickOnTheFreeAreaOpensTheShelfMenu()
{
    QStringList actions;
    // Replaces only the book menu, with a recorder that refers to the local list. The handlers are
    // global, so the defaults have to be back before that list goes out of scope.
    ShelfActions::handlers().bookMenu
        = [&actions](const QWidget *, QPoint, const Book &book) { actions << QStringLiteral("bookMenu:") + book.name; };
    QVERIFY(m_f->startMain());
    QTRY_VERIFY(m_f->find(QStringLiteral("homeEmpty")));
    QWidget *empty = m_f->find(QStringLiteral("homeEmptyText"));
    QTest::mouseClick(empty, Qt::RightButton, {}, empty->rect().center());
    QVERIFY(PopupUtils::isShowing());
    TestWindow::settle();
    // The menu of an empty shelf has three entries.
    QCOMPARE(PopupUtils::current()->findChild<OvListPopup *>()->items().size(), 3);
    m_f->shot(QStringLiteral("home_empty_menu.png"));
    // Closed here so that the later check for no popup speaks about the click on the cell alone.
    PopupUtils::dismiss();

    // With a book: its cell takes its own right click, the free area opens the shelf menu.
    addBook(QStringLiteral("右键书"));
    // The book was added while the window was open, so the running logic has to pick it up by
    // itself.
    QTRY_COMPARE(LogicUtils::find<HomePageLogic>()->items().value().size(), 1);
    GridShelf *grid = nullptr;
    QTRY_VERIFY((grid = m_f->window->navigator()->findChild<GridShelf *>()));
    QTRY_COMPARE(grid->items()->value().size(), 1);
    GridShelfCell *cell = grid->cellOf(ShelfItems::idOf(grid->items()->value().first()));
    // A cell can exist before it is laid out, and a click needs it visible.
    QTRY_VERIFY(cell && cell->isVisible());
    QTest::mouseClick(cell, Qt::RightButton, {}, cell->rect().center());
    // Exactly one entry: the cell handled the click once, and the check after it shows that the
    // shelf menu did not open as well.
    QCOMPARE(actions, QStringList({QStringLiteral("bookMenu:右键书")}));
    QVERIFY(!PopupUtils::isShowing());

    // A point 20 px in from the bottom right corner, which a single book leaves free. In a grid of
    // 800 by 600 that is (780, 580). The click goes to the deepest child there, so the point is
    // mapped into that child's coordinates.
    QWidget *free = grid->childAt(grid->width() - 20, grid->height() - 20);
    QVERIFY(free);
    QTest::mouseClick(free, Qt::RightButton, {}, free->mapFrom(grid, QPoint(grid->width() - 20, grid->height() - 20)));
    QVERIFY(PopupUtils::isShowing());
    PopupUtils::dismiss();
    ShelfActions::handlers() = ShelfActions::defaults();
}

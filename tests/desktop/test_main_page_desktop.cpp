/*
 * Tests the main window from start-up to the lock screen. init() only builds the fixture; a test
 * first sets up whatever must be in place at the start, such as a user, a release, a job filter or
 * a lock, and then starts the window. From there it moves by jumpToPage() or by simulated clicks
 * and reads the outcome from widgets found by name, from the page index and from the navigator's
 * routes. Several hooks are global and hold references to a test's locals, so they are replaced
 * before the test returns.
 */
#include "test_main_page_desktop.h"

#include <stdexcept>

#include <QLabel>
#include <QScopeGuard>
#include <QTest>

#include <qcoro/qcorotimer.h>

#include "core/config/app_utils.h"
#include "core/database/recycle/recycle_dao.h"
#include "core/database/stat/stat_dao.h"
#include "core/helper/book_helper.h"
#include "core/helper/recycle_helper.h"
#include "core/logic/logic_utils.h"
#include "core/user/user_utils.h"
#include "core/utils/task_utils.h"
#include "core/utils/time_utils.h"
#include "desktop/main_page_header.h"
#include "desktop/theme_page_desktop.h"
#include "desktop_fixture.h"
#include "dialogs/book_dialog/add_or_edit_book_dialog.h"
#include "pages/home_page/grid_shelf.h"
#include "pages/home_page/home_page_logic.h"
#include "pages/login_page/login_page.h"
#include "pages/search_page/search_page.h"
#include "support/app_server.h"
#include "widgets/ov_dialog/ov_confirm_dialog.h"
#include "widgets/ov_page/ov_page.h"
#include "widgets/ov_page_view/ov_page_view.h"
#include "widgets/ov_text/ov_text.h"
#include "widgets/ov_title_bar/ov_drag_to_move.h"
#include "widgets/ov_toast/toast_utils.h"
#include "widgets/ov_view/ov_obx.h"

namespace {

QString textOf(QWidget *widget)
{
    // A missing widget or one of another class gives an empty string, so the function can be
    // polled while the header is being rebuilt.
    auto *text = qobject_cast<OvText *>(widget);
    return text ? text->text() : QString();
}

// The names of the navigation rows drawn as the current page, and whether the user row is.
QStringList highlighted(const DesktopFixture &f)
{
    // Names are gathered in the fixed order 首页, 发现, 回收站, user, and callers compare the whole list.
    // A second row lit by mistake therefore fails a test just as a missing one does.
    QStringList names;
    for (const QString &row : {QStringLiteral("首页"), QStringLiteral("发现"), QStringLiteral("回收站")}) {
        QWidget *item = f.find(QStringLiteral("mainNav_") + row);
        // The row found by name is an outer widget; the "current" property sits on the first
        // widget inside it.
        auto *box = item ? item->findChild<QWidget *>() : nullptr;
        if (box && box->property("current").toBool())
            names << row;
    }
    QWidget *user = f.find(QStringLiteral("mainUserRow"));
    if (user && user->findChild<QWidget *>()->property("current").toBool())
        names << QStringLiteral("user");
    return names;
}

} // namespace

void TestMainPageDesktop::init()
{
    // The window is not started here, because some tests have to prepare the server, the user or
    // the start-up jobs first.
    m_f = std::make_unique<DesktopFixture>();
}

void TestMainPageDesktop::cleanup()
{
    m_f.reset();
}

void TestMainPageDesktop::startShowsTheShelfWithItsHeader()
{
    MainPageDesktop *main = m_f->startMain();
    QVERIFY(main);
    // Polled, since the page may appear only after startMain() has returned; the checks after it
    // rely on the page being there.
    QTRY_VERIFY(m_f->find(QStringLiteral("homePageDesktop")));
    QCOMPARE(textOf(m_f->find(QStringLiteral("mainHeaderTitle"))), QStringLiteral("首页"));
    QVERIFY(m_f->find(QStringLiteral("mainPill_新建作品")));
    QCOMPARE(highlighted(*m_f), QStringList({QStringLiteral("首页")}));
    QCOMPARE(textOf(m_f->find(QStringLiteral("mainUserName"))), QStringLiteral("未登录"));
    QVERIFY(m_f->find(QStringLiteral("homeEmpty")));
    QCOMPARE(m_f->find(QStringLiteral("mainNavigation"))->width(), 180);
    // One controller and one shelf logic, both for the program's lifetime.
    QCOMPARE(LogicUtils::find<MainPageLogic>(), main->logic());
    QCOMPARE(LogicUtils::find<HomePageLogic>(), main->logic()->homePageLogic());
    QVERIFY(main->logic()->homePageLogic()->isSubscribed());
    // The order matters: a title's position is the page index used by jumpToPage(), from 0 for the
    // shelf to 4 for the settings.
    QCOMPARE(main->logic()->desktopPageTitles(), QStringList({"首页", "发现", "回收站", "用户信息", "设置"}));
    m_f->shot(QStringLiteral("main_start.png"));
}

void TestMainPageDesktop::pageDecidesTitlePillAndHighlight_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("title");
    // Empty when the page has no pill, in which case both pills must be absent.
    QTest::addColumn<QString>("pill");
    QTest::addColumn<QStringList>("lit");
    QTest::newRow("shelf") << 0 << "首页"
                           << "新建作品" << QStringList{"首页"};
    QTest::newRow("discovery") << 1 << "发现"
                               << "" << QStringList{"发现"};
    QTest::newRow("recycle bin") << 2 << "回收站"
                                 << "清空回收站" << QStringList{"回收站"};
    QTest::newRow("user") << 3 << "用户信息"
                          << "" << QStringList{"user"};
    // No row stands for the settings, so nothing is lit.
    QTest::newRow("settings") << 4 << "设置"
                              << "" << QStringList{};
}

void TestMainPageDesktop::pageDecidesTitlePillAndHighlight()
{
    QFETCH(int, page);
    QFETCH(QString, title);
    QFETCH(QString, pill);
    QFETCH(QStringList, lit);
    MainPageDesktop *main = m_f->startMain();
    QVERIFY(main);
    MainPageLogic *logic = main->logic();
    await(logic->jumpToPage(page));
    QCOMPARE(logic->pageIndex().value(), page);
    // The index changes first and the header is rebuilt after it, hence the wait here and plain
    // checks from here on.
    QTRY_COMPARE(textOf(m_f->find(QStringLiteral("mainHeaderTitle"))), title);
    // Compares presence with expectation. For page 2 this line is false on both sides and the next
    // one true on both.
    QCOMPARE(bool(m_f->find(QStringLiteral("mainPill_新建作品"))), pill == QStringLiteral("新建作品"));
    QCOMPARE(bool(m_f->find(QStringLiteral("mainPill_清空回收站"))), pill == QStringLiteral("清空回收站"));
    QCOMPARE(highlighted(*m_f), lit);
    QVERIFY(main->pageView()->pageAt(page)->isVisible());
    m_f->shot(QStringLiteral("main_page_%1.png").arg(page));

    // Moving to the page shown changes nothing and rebuilds nothing.
    auto *row = m_f->find<OvObx>(QStringLiteral("mainHeaderRow"));
    // The count of builds reveals a needless rebuild, which would look the same on screen.
    const int builds = row->buildCount();
    await(logic->jumpToPage(page));
    TestWindow::settle();
    QCOMPARE(row->buildCount(), builds);

    // Back on the shelf (the page was let go while far away): same logic, subscribed again.
    await(logic->jumpToPage(MainPageLogic::HomePage));
    // pageAt() can give null while the page is not built, so it is tested before it is used.
    QTRY_VERIFY(main->pageView()->pageAt(0) && main->pageView()->pageAt(0)->isVisible());
    QVERIFY(logic->homePageLogic()->isSubscribed());
    QCOMPARE(LogicUtils::find<HomePageLogic>(), logic->homePageLogic());
}

void TestMainPageDesktop::headerEntriesOpenTheirScreens()
{
    MainPageDesktop *main = m_f->startMain();
    QVERIFY(main);
    // The dialog and the pages opened from the header lie as routes over the main window. Each is
    // removed again before the next click, or it would cover the header.
    clickCentre(m_f->find(QStringLiteral("mainPill_新建作品")));
    QTRY_VERIFY(m_f->window->navigator()->findChild<AddOrEditBookDialog *>());
    m_f->window->navigator()->removeRoute(m_f->window->navigator()->topRoute());
    TestWindow::settle();

    clickCentre(m_f->find(QStringLiteral("mainAction_外观")));
    QTRY_VERIFY(m_f->window->navigator()->findChild<ThemePageDesktop *>());
    m_f->window->navigator()->removeRoute(m_f->window->navigator()->topRoute());
    TestWindow::settle();

    clickCentre(m_f->find(QStringLiteral("mainAction_搜索")));
    QTRY_VERIFY(m_f->window->navigator()->findChild<SearchPage *>());
    m_f->window->navigator()->removeRoute(m_f->window->navigator()->topRoute());
    TestWindow::settle();

    // While signed out the user row leads to the sign-in.
    clickCentre(m_f->find(QStringLiteral("mainUserRow"))->findChild<QWidget *>());
    // The click went to the inner widget of the row, the same one that carries the "current" mark.
    QTRY_VERIFY(m_f->window->navigator()->findChild<LoginPage *>());
    m_f->window->navigator()->removeRoute(m_f->window->navigator()->topRoute());
    TestWindow::settle();
    // Only the main window is left, so none of the screens above stayed behind.
    QCOMPARE(m_f->window->navigator()->routes().size(), 1);

    // The bin's pill asks before emptying it.
    await(main->logic()->jumpToPage(MainPageLogic::RecyclePage));
    QTRY_VERIFY(m_f->find(QStringLiteral("mainPill_清空回收站")));
    // Compares by class name, which needs no header of that page.
    QVERIFY(main->pageView()->pageAt(MainPageLogic::RecyclePage)->inherits("RecyclePageDesktop"));
    clickCentre(m_f->find(QStringLiteral("mainPill_清空回收站")));
    OvConfirmDialog *confirm = nullptr;
    // Assigned within the poll, so confirm is set once the dialog has appeared.
    QTRY_VERIFY((confirm = m_f->window->navigator()->findChild<OvConfirmDialog *>()));
    QCOMPARE(confirm->title(), QStringLiteral("清空回收站？"));
    // Closed without an answer; the test covers the question, not the emptying.
    confirm->close();
    TestWindow::settle();

    // Unlike the entries above, this one switches the page inside the main window, so the page
    // index is checked instead of a route.
    clickCentre(m_f->find(QStringLiteral("mainAction_设置")));
    QTRY_COMPARE(main->logic()->pageIndex().value(), int(MainPageLogic::SettingPage));
    QTRY_VERIFY(m_f->find(QStringLiteral("settingPageDesktop")));
}

void TestMainPageDesktop::userRowShowsTheSignedInUser()
{
    const QString nick = QStringLiteral("一个非常非常长的笔名用来看换行和省略");
    // The test server creates the account and returns it with its token. The token signs the
    // requests in, and the same map fills the local user. Both happen before the start, so the
    // window opens signed in.
    const QJsonObject account = m_f->server->app().addUser({{QStringLiteral("nickName"), nick}});
    m_f->server->signIn(account.value(QStringLiteral("token")).toString());
    UserUtils::user().set(User::fromMap(account));
    MainPageDesktop *main = m_f->startMain();
    QVERIFY(main);
    auto *name = m_f->find<OvText>(QStringLiteral("mainUserName"));
    QCOMPARE(name->text(), nick);
    // At most 80 wide and two lines, the rest cut off with an ellipsis.
    QCOMPARE(name->options().maxLines, 2);
    QVERIFY(name->width() <= 80);
    // A text of one character with the same options gives the height of one line. At 20 px a line
    // the name has to be 40 px high, which shows that it really wraps and does not go past two
    // lines.
    const OvText oneLine(QStringLiteral("一"), name->options());
    QCOMPARE(name->heightForWidth(80), 2 * oneLine.heightForWidth(80));
    m_f->shot(QStringLiteral("main_user_signed_in.png"));

    // Signed in, the row opens the user page at once and is drawn as the current one.
    QTest::mouseClick(m_f->find(QStringLiteral("mainUserRow"))->findChild<QWidget *>(), Qt::LeftButton);
    // Polled, because the click only asks for the page change.
    QTRY_COMPARE(main->logic()->pageIndex().value(), int(MainPageLogic::UserPage));
    QTRY_COMPARE(highlighted(*m_f), QStringList({QStringLiteral("user")}));
    QCOMPARE(textOf(m_f->find(QStringLiteral("mainHeaderTitle"))), QStringLiteral("用户信息"));
    QVERIFY(!m_f->find(QStringLiteral("notYetDialog")));
    // The user is global and the fixture leaves it alone, so the test signs out itself.
    UserUtils::user().set(std::nullopt);
    m_f->server->signIn(QString());
}

void TestMainPageDesktop::updateMarkFollowsTheUpdateCheck()
{
    // The silent check at start finds a newer version: the mark comes without a dialog.
    m_f->server->app().publishRelease(QStringLiteral("9.9.9"), QByteArray("new build"), m_f->server->http());
    // The release has to be published before this, because the check runs as part of the start.
    QVERIFY(m_f->startMain());
    QTRY_VERIFY(m_f->find(QStringLiteral("mainUpdateBox")));
    QVERIFY(m_f->find(QStringLiteral("mainAction_升级")));
    // A dialog would have been a second route.
    QCOMPARE(m_f->window->navigator()->routes().size(), 1);
    m_f->shot(QStringLiteral("main_update.png"));
    // Clearing the flag alone takes the mark away, so the header follows the value and not the
    // check.
    AppUpdateUtils::needUpdateApp().set(false);
    QTRY_VERIFY(!m_f->find(QStringLiteral("mainUpdateBox")));
}

void TestMainPageDesktop::headerMovesAndMaximisesTheWindow()
{
    QVERIFY(m_f->startMain());
    QWidget *header = m_f->find(QStringLiteral("mainPageHeader"));
    QWidget *title = m_f->find(QStringLiteral("mainHeaderTitle"));
    QVERIFY(header && title);
    // The title lets the press through to the header; dragging it starts a move of the window.
    const int moves = OvDragToMove::moveRequests();
    // The position is in window coordinates because the mouse events go to the window handle. Qt
    // then picks the receiver as it does for a real mouse; events sent straight to the title would
    // skip the very thing tested.
    const QPoint onTitle = title->mapTo(m_f->window->window(), title->rect().center());
    QTest::mousePress(m_f->window->window()->windowHandle(), Qt::LeftButton, {}, onTitle);
    QTest::mouseMove(m_f->window->window()->windowHandle(), onTitle + QPoint(40, 0));
    QTest::mouseRelease(m_f->window->window()->windowHandle(), Qt::LeftButton, {}, onTitle + QPoint(40, 0));
    // The counter is shared by the whole program, so only the difference counts: one drag, one
    // request.
    QCOMPARE(OvDragToMove::moveRequests(), moves + 1);

    QWidget *window = m_f->window->window();
    QVERIFY(!window->isMaximized());
    // The first double click maximises and the second, on the bare header 5 px below its top edge,
    // restores, so both places and both directions are covered.
    QTest::mouseDClick(title, Qt::LeftButton, {}, title->rect().center());
    QTRY_VERIFY(window->isMaximized());
    QTest::mouseDClick(header, Qt::LeftButton, {}, QPoint(header->width() / 2, 5));
    QTRY_VERIFY(!window->isMaximized());
}

void TestMainPageDesktop::escapeNeverAsksToQuit()
{
    MainPageDesktop *main = m_f->startMain();
    QVERIFY(main);
    int quits = 0;
    // A request to quit is counted here. The handler refers to a local variable and is therefore
    // removed at the end of the test.
    AppUtils::setQuitHandler([&quits] { ++quits; });
    // Pressed three times, so that a prompt which acts only on a repeated press would show up too.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(main, Qt::Key_Escape);
    TestWindow::settle();
    // Either there is no toast at all or the last one is hidden.
    QVERIFY(!ToastUtils::current() || !ToastUtils::current()->isVisible());
    QCOMPARE(m_f->window->navigator()->routes().size(), 1);
    QCOMPARE(quits, 0);
    AppUtils::setQuitHandler({});
}

void TestMainPageDesktop::startupJobsFailAlone_data()
{
    QTest::addColumn<QString>("failing");
    QTest::addColumn<bool>("atOnce");
    // The rows come from the job list itself, so a new job gets its two rows without a change
    // here. What the other jobs must have done is spelled out by name in the test.
    for (const MainPageLogic::StartupJob &job : MainPageLogic::startupJobs()) {
        QTest::addRow("%s fails at once", qPrintable(job.name)) << job.name << true;
        QTest::addRow("%s fails later", qPrintable(job.name)) << job.name << false;
    }
}

void TestMainPageDesktop::startupJobsFailAlone()
{
    QFETCH(QString, failing);
    QFETCH(bool, atOnce);
    // An entry of the bin last changed 31 days ago, for the purge; the clock check reports where it ran.
    Recycle old;
    // Seeded before the start, since the purge runs among the start-up jobs.
    old.id = QStringLiteral("old");
    old.name = QStringLiteral("旧章");
    // Dates count in days. With a retention of 30 this is today minus 31, one day past the limit.
    old.createTime = old.updateTime = TimeUtils::today() - RecycleHelper::retention - 1;
    QVERIFY(await(AppDb::recycleDao().insert(old)));
    bool clockChecked = false;
    // Answers with an offset of 0 and notes that it was asked, which is the only trace the clock
    // check leaves for this test.
    TimeUtils::setClockOffsetSource([&clockChecked]() -> QCoro::Task<std::optional<qint64>> {
        clockChecked = true;
        co_return std::optional<qint64>(0);
    });
    // Called with the start-up jobs, so it has to be in place before startMain(). Only the job
    // named by the row gets another body; the rest pass through unchanged. It captures by value,
    // so it holds no reference to the test's locals.
    MainPageLogic::setStartupJobFilter([failing, atOnce](MainPageLogic::StartupJob job) {
        if (job.name != failing)
            return job;
        // The two ways of failing differ. The first lambda has no co_await, so it is an ordinary
        // function and throws from the call itself, before there is a task. The second is a
        // coroutine that has already been suspended once, so its exception arrives through the
        // task. Both must be caught per job.
        if (atOnce)
            job.run = []() -> QCoro::Task<> { throw std::runtime_error("broken at once"); };
        else
            job.run = []() -> QCoro::Task<> {
                co_await QCoro::sleepFor(std::chrono::milliseconds(5));
                throw std::runtime_error("broken later");
            };
        return job;
    });
    // The count runs on across rows, so each row measures from its own starting value.
    const int failures = TaskUtils::failureCount();

    QVERIFY(m_f->startMain());
    // One more than before, no less and no more: the failure is recorded, and it takes no other
    // job with it.
    QTRY_COMPARE(TaskUtils::failureCount(), failures + 1);
    QVERIFY2(TaskUtils::lastFailure().startsWith(failing), qPrintable(TaskUtils::lastFailure()));
    // Everything else ran, and the window is there.
    TestServer &http = m_f->server->http();
    // True for the jobs that must have done their work. If "update check" fails, its request count
    // must not be 1, while the configuration request must have been sent exactly once.
    const auto expect = [&](const QString &job) { return job != failing; };
    QTRY_COMPARE(http.countTo(AppServer::path(QStringLiteral("config/get"))) == 1, expect("configuration request"));
    QTRY_COMPARE(http.countTo(AppServer::path(QStringLiteral("update/check"))) == 1, expect("update check"));
    QTRY_COMPARE(bool(await(AppDb::statDao().queryByDate(TimeUtils::today()))), expect("today's statistics"));
    // An entry counts as gone when its row is missing or when it is only marked as deleted.
    const auto inBin = [] {
        const std::optional<Recycle> row = await(AppDb::recycleDao().query(QStringLiteral("old")));
        return row && row->sync != SyncMark::del;
    };
    // Turned round, because this job removes something: after a working purge the entry is not in
    // the bin, and after a failed one it still is.
    QTRY_COMPARE(inBin(), !expect("recycle bin purge"));
    QTRY_COMPARE(clockChecked, expect("clock check"));
    QVERIFY(m_f->find(QStringLiteral("homePageDesktop")));
    // Checked again now that the other jobs have left their traces, in case one of them failed
    // later.
    QCOMPARE(TaskUtils::failureCount(), failures + 1);
    // Replaces the source that refers to clockChecked before that variable goes away.
    TimeUtils::setClockOffsetSource([]() -> QCoro::Task<std::optional<qint64>> { co_return std::nullopt; });
}

void TestMainPageDesktop::lockCoversTheWindowBeforeItPaints()
{
    // Without a code nothing covers the window.
    QVERIFY(m_f->startMain());
    TestWindow::settle();
    QCOMPARE(m_f->window->navigator()->routes().size(), 1);
    // Takes the first window away and empties the registry, so that the next start builds its page
    // and logic anew.
    m_f->window->navigator()->replaceAll(new QWidget);
    LogicRegistry::instance().clear();
    TestWindow::settle();

    // The value is never checked as a code here; the lock condition below only asks whether it is
    // empty.
    await(SettingUtils::lockPassword().setValue(QStringLiteral("verifier")));
    QVERIFY(await(
        BookHelper::insert(QStringLiteral("不可见的书"), QStringLiteral("人"), QString(), QString(), false, false)));
    // Anything of the main window painted while the lock is not yet over it counts, in each of 20 starts.
    bool locked = false;
    // Shows that a frame was really painted, without which a count of zero paints would mean
    // nothing.
    bool coverPainted = false;
    int paintsBeforeLock = 0;
    // Installed on the application, so it sees paint events of all widgets before they are
    // delivered. It holds pointers to the test's locals and must be removed before they go.
    struct PaintWatch final : QObject
    {
        const bool *locked;
        bool *coverPainted;
        int *count;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() != QEvent::Paint || !watched->isWidgetType())
                return false;
            if (watched->objectName() == QStringLiteral("lockCover"))
                *coverPainted = true;
            // Climbs from the painted widget through its parents. Reaching a MainPageDesktop means
            // that a part of the main window was painted; once the lock is up the loop does not
            // run at all.
            for (QObject *o = watched; o && !*locked; o = o->parent()) {
                if (qobject_cast<MainPageDesktop *>(o)) {
                    ++*count;
                    break;
                }
            }
            // Only watches: the event goes on to its widget.
            return false;
        }
    } watch;
    watch.locked = &locked;
    watch.coverPainted = &coverPainted;
    watch.count = &paintsBeforeLock;
    qApp->installEventFilter(&watch);
    // However the test ends, nothing is left pointing at its locals.
    const auto restore = qScopeGuard([&watch] {
        qApp->removeEventFilter(&watch);
        MainPageLogic::setLockScreen({});
    });
    // The first function says whether a lock is needed, the second puts it up. The flag is set
    // before the cover is pushed, so paints caused by the push itself are not counted.
    MainPageLogic::setLockScreen({[] { return !SettingUtils::lockPassword().getValue().isEmpty(); },
        [this, &locked] {
            locked = true;
            auto *cover = new QWidget;
            cover->setObjectName(QStringLiteral("lockCover"));
            m_f->window->navigator()->pushPage(cover);
        }});
    // The two flags start afresh in each round, but the paint count runs on. As the test stops at
    // the first count above zero, the message names the start at fault.
    for (int start = 0; start < 20; ++start) {
        locked = false;
        coverPainted = false;
        await(MainPageDesktop::start());
        // The lock must be up by the time start() has finished, not some time after it.
        QVERIFY(locked);
        // The first frame after the start is painted, and it is the lock's.
        QTRY_VERIFY(coverPainted);
        // Waits until the shelf with the book exists beneath the cover; only then was there
        // something that could have been painted too early.
        QTRY_VERIFY(m_f->window->navigator()->findChild<GridShelf *>());
        QVERIFY2(paintsBeforeLock == 0, qPrintable(QStringLiteral("start %1").arg(start + 1)));
        // Leaves nothing of this round behind, so that the next one is a full start again.
        m_f->window->navigator()->replaceAll(new QWidget);
        LogicRegistry::instance().clear();
        TestWindow::settle();
    }
    // Emptied again so that the setting does not stay locked after the test.
    await(SettingUtils::lockPassword().setValue(QString()));
}

/*
 * Checks how a page answers back requests, when it applies its system-bar settings and how it lays
 * out header, body and footer. The tests push an OvPage through the navigator of an 800 x 600
 * window and wait for isBuilt() before checking results. The quit handler, the time of the last
 * hint, the keyboard metrics and the count of applied bars are reached through static functions
 * and not through the page. That is why init() and cleanup() reset the first three, and why the
 * bar tests compare against a count read beforehand.
 */
#include <memory>

#include <QLabel>
#include <QTest>

#include "core/config/app_utils.h"
#include "core/services/keyboard_utils.h"
#include "core/utils/time_utils.h"
#include "support/test_env.h"
#include "support/test_window.h"
#include "widgets/ov_navigator/ov_navigator.h"
#include "widgets/ov_page/ov_page.h"
#include "widgets/ov_theme/ov_theme_utils.h"
#include "widgets/ov_toast/toast_utils.h"

class TestOvPage : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void backTwiceWithinTheIntervalQuits();
    void pageWithoutBackRuleLetsTheRouteGo();
    void barsAreAppliedWhenShownAndWhenTheRouteAboveCloses();
    void barsWaitForTheKeyboardToSettle();
    void scaffoldStacksHeaderBodyAndFooter();

private:
    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<TestWindow> m_window;
    int m_exits = 0;
};

void TestOvPage::init()
{
    m_env = std::make_unique<TestEnv>();
    m_window = std::make_unique<TestWindow>(QSize(800, 600));
    m_exits = 0;
    // Counting replaces quitting, so a test can go on after an exit. The lambda captures this, and
    // cleanup() removes it again after each test.
    AppUtils::setQuitHandler([this] { ++m_exits; });
    // A hint time left by an earlier test could make the first back press here count as the
    // second.
    OvPage::resetLastHintTime();
}

void TestOvPage::cleanup()
{
    AppUtils::setQuitHandler({});
    // barsWaitForTheKeyboardToSettle() ends with (0, 300) still set, which would hold back the
    // bars in a later test.
    KeyboardUtils::applyMetrics(0, 0);
    m_window.reset();
    m_env.reset();
}

void TestOvPage::backTwiceWithinTheIntervalQuits()
{
    // With a fixed clock only advance() moves the time, so the edge of the interval can be hit to
    // the millisecond.
    TimeUtils::setFixedNow(1'700'000'000'000);
    OvPage::Options options;
    options.doubleBackExitApp = true;
    auto *page = new OvPage(new QLabel(QStringLiteral("书架")), options);
    OvRoute *route = m_window->navigator()->pushPage(page);
    QTRY_VERIFY(page->isBuilt());

    // False means the route was not popped. The first press only shows the hint.
    QVERIFY(!m_window->navigator()->maybePop(route));
    QCOMPARE(ToastUtils::current()->text(), QStringLiteral("再按一次退出"));
    TimeUtils::advance(1499);
    QVERIFY(!m_window->navigator()->maybePop(route));
    // This press came 1,499 ms after the hint, just inside the interval. The retry allows the exit
    // to arrive through the event loop.
    QTRY_COMPARE(m_exits, 1);

    // Exactly 1,500 ms after the last hint is a first press again.
    TimeUtils::advance(1);
    // With the old toast gone, the one found below must come from the third press.
    ToastUtils::clearToast();
    QVERIFY(!m_window->navigator()->maybePop(route));
    QCOMPARE(m_exits, 1);
    QVERIFY(ToastUtils::current());
    QVERIFY(!route->isRemoved());
}

void TestOvPage::pageWithoutBackRuleLetsTheRouteGo()
{
    auto *page = new OvPage(new QLabel(QStringLiteral("页")));
    OvRoute *route = m_window->navigator()->pushPage(page);
    QTRY_VERIFY(page->isBuilt());
    QVERIFY(m_window->navigator()->maybePop(route));
    QCOMPARE(m_exits, 0);
}

void TestOvPage::barsAreAppliedWhenShownAndWhenTheRouteAboveCloses()
{
    const int before = SysBarController::applyCount();
    auto *page = new OvPage(new QLabel(QStringLiteral("页")));
    m_window->navigator()->pushPage(page);
    QTRY_VERIFY(page->isBuilt());
    QCOMPARE(SysBarController::applyCount(), before + 1);
    QCOMPARE(SysBarController::lastApplied().navBarIcons, Brightness::dark);

    OvRoute *dialog = m_window->navigator()->pushLayer(OvRouteKind::CenterDialog, new QLabel(QStringLiteral("框")));
    // A layer on top applies no bars. Closing it uncovers the page, which applies its bars again,
    // so the count goes from before + 1 to before + 2.
    QCOMPARE(SysBarController::applyCount(), before + 1);
    m_window->navigator()->removeRoute(dialog);
    QCOMPARE(SysBarController::applyCount(), before + 2);

    // A page with bars of its own applies those.
    SysBarController own;
    own.isFullScreen = true;
    own.navBarBrightness = Brightness::light;
    OvPage::Options options;
    // The options hold the address of a local object, so the page's route is removed before this
    // function ends.
    options.sysBarController = &own;
    auto *reader = new OvPage(new QLabel(QStringLiteral("阅读")), options);
    m_window->navigator()->pushPage(reader);
    QTRY_COMPARE(SysBarController::applyCount(), before + 3);
    QVERIFY(SysBarController::lastApplied().noBars);
    QCOMPARE(SysBarController::lastApplied().navBarIcons, Brightness::light);
    // QColor::rgba() gives 0xAARRGGBB, so this is white with an alpha of 1 out of 255.
    QCOMPARE(SysBarController::lastApplied().barColor.rgba(), 0x01FFFFFFu);
    m_window->navigator()->removeRoute(OvNavigator::routeOf(reader));
}

void TestOvPage::barsWaitForTheKeyboardToSettle()
{
    auto *page = new OvPage(new QLabel(QStringLiteral("页")));
    m_window->navigator()->pushPage(page);
    QTRY_VERIFY(page->isBuilt());
    OvRoute *dialog = m_window->navigator()->pushLayer(OvRouteKind::CenterDialog, new QLabel(QStringLiteral("框")));
    KeyboardUtils::applyMetrics(0, 300);
    // Read after the pushes and the keyboard change, so that only the removal of the dialog can
    // raise it.
    const int before = SysBarController::applyCount();
    m_window->navigator()->removeRoute(dialog);
    // No events are processed between the removal and this check, so it fails if the bars are
    // applied at once. The next line gives them up to a second to follow.
    QCOMPARE(SysBarController::applyCount(), before);
    QTRY_COMPARE_WITH_TIMEOUT(SysBarController::applyCount(), before + 1, 1000);
}

void TestOvPage::scaffoldStacksHeaderBodyAndFooter()
{
    auto *header = new QLabel(QStringLiteral("头"));
    header->setFixedHeight(70);
    header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *footer = new QLabel(QStringLiteral("尾"));
    footer->setFixedSize(120, 40);
    auto *body = new QLabel(QStringLiteral("正文"));
    OvPage::Options options;
    options.header = header;
    options.footer = footer;
    auto *page = new OvPage(body, options);
    m_window->navigator()->pushPage(page);
    QTRY_VERIFY(page->isBuilt() && body->isVisible());
    TestWindow::settle();

    QCOMPARE(header->geometry().width(), 800);
    QCOMPARE(header->mapTo(page, QPoint(0, 0)), QPoint(0, 0));
    QCOMPARE(body->mapTo(page, QPoint(0, 0)).y(), 70);
    QCOMPARE(body->width(), 800);
    // The footer keeps its own width at the left; nothing is under it on a desktop without a navigation bar.
    QCOMPARE(footer->mapTo(page, QPoint(0, 0)), QPoint(0, 600 - 40));
    // 600 - 70 - 40 leaves 490 px, so the body covers y from 70 to 559.
    QCOMPARE(body->height(), 600 - 70 - 40);
    // The point (400, 300) lies in the body, well to the right of its short left-aligned text, so
    // the page's background shows there.
    QCOMPARE(page->grab().toImage().pixelColor(400, 300).rgba(), OvThemeUtils::appTheme().value().pageF7.rgba());
}

QTEST_MAIN(TestOvPage)
#include "test_ov_page.moc"

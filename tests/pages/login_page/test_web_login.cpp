/*
 * Tests signing in through a web page shown in a separate browser program, with a loopback HTTP
 * server standing in for the website and both sign-in services. Before each test a fresh fixture,
 * window and web view service are built, and afterwards they are taken down again once no browser
 * program is left. The end-to-end tests start from the login page or the service's login call, let
 * the server answer with a redirect, then look at the requests it received, the open browser and
 * the login state. Browser programs are found through /proc, so the tests see real processes as
 * well as the in-app objects. The remaining tests check redirect matching, address building and
 * window placement without opening a browser.
 */
#include <memory>
#include <optional>

#include <signal.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

#include "core/http/urls.h"
#include "core/logic/logic_registry.h"
#include "core/user/user_utils.h"
#include "core/utils/time_utils.h"
#include "core/webview/ov_in_app_browser.h"
#include "core/webview/qq_utils.h"
#include "core/webview/third_login_browser.h"
#include "core/webview/web_login_config.h"
#include "core/webview/wx_utils.h"
#include "linux_web_view.h"
#include "pages/login_page/login_page.h"
#include "pages/login_page/login_page_logic.h"
#include "platform/linux/linux_screen_geometry.h"
#include "platform/platform_services.h"
#include "support/sync_fixture.h"
#include "support/test_window.h"
#include "widgets/kit_test_utils.h"
#include "widgets/ov_navigator/ov_navigator.h"
#include "widgets/ov_navigator/ov_route.h"
#include "widgets/ov_toast/toast_utils.h"

namespace {

// Page loads in the browser's own processes can take a while on a busy machine.
constexpr int loadTimeoutMs = 60'000;

// The in-app browser whose window is open.
OvInAppBrowser *openBrowser()
{
    // The search covers the application object's descendants, so a browser parented elsewhere
    // would not be found. A closed one can still be in the list until it is deleted, hence the
    // check of isOpen.
    const QList<OvInAppBrowser *> browsers = QCoreApplication::instance()->findChildren<OvInAppBrowser *>();
    for (OvInAppBrowser *browser : browsers) {
        if (browser->isOpen())
            return browser;
    }
    return nullptr;
}

// The browser programs this process started that are still running.
QList<qint64> browserPrograms()
{
    QList<qint64> found;
    const QString self = QString::number(QCoreApplication::applicationPid());
    // Entries that are not processes drop out below: either they have no readable stat file or
    // their parent field does not match.
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &entry : entries) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // The parent's id is the second field after the command's name, which ends with the last ')'.
        const QByteArray line = stat.readAll();
        // A command's name may itself hold spaces and brackets, so the split starts after the last
        // bracket. For "42 (a) b) S 7 1" the text left is "S 7 1", which makes field 0 the state
        // and field 1 the parent 7.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        // Only direct children count, so helper processes started by the browser program itself
        // are left out. State Z is a child that has ended but has not been reaped yet; it counts
        // as gone.
        if (fields.size() < 2 || fields.at(1) != self.toLatin1() || fields.at(0) == "Z")
            continue;
        // The exe link names the file really being run. A shell script called plumeo_browser
        // resolves to its shell and is therefore not counted.
        const QString program = QFileInfo(QStringLiteral("/proc/%1/exe").arg(entry)).symLinkTarget();
        if (program.endsWith(QLatin1String("/plumeo_browser")))
            found.append(entry.toLongLong());
    }
    return found;
}

// The browser programs started while it lives run the web engine in its sandbox, as they do outside the tests;
// the switch that turns it off is back afterwards, however the test ends.
struct SandboxKept
{
    // A program gets its copy of the environment when it starts, so this object has to exist
    // before the browser is launched. The destructor writes back the fixed value that main sets,
    // not a remembered one.
    SandboxKept() { qunsetenv("QTWEBENGINE_DISABLE_SANDBOX"); }
    ~SandboxKept() { qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1"); }
    SandboxKept(const SandboxKept &) = delete;
    SandboxKept &operator=(const SandboxKept &) = delete;
};

// The maps file lists each file mapped into a process, shared libraries included. A process that
// does not exist gives false, so callers can poll with an id that is not there yet.
bool mapsWebEngine(const QString &process)
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(process));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6WebEngineCore");
}

} // namespace

// Qt Test runs init and cleanup around each test function, and around each data row of those that
// have a _data partner, so no row sees the window or server of another.
class TestWebLogin final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        KitTest::useFixedFont();
        PlatformServices::put<ScreenGeometryService>(std::make_shared<LinuxScreenGeometry>());
    }
    void init()
    {
        // The fixture comes first because the website and host addresses set below are taken from
        // its server.
        m_f = std::make_unique<SyncFixture>();
        m_window = std::make_unique<TestWindow>(QSize(900, 700));
        // This page stays at the bottom of the navigator; signInThroughTheServicePage counts on it
        // being the one route left at the end.
        m_window->navigator()->pushPage(new QLabel(QStringLiteral("主窗口")));
        PlatformServices::put<WebViewService>(
            std::make_shared<LinuxWebView>(m_window->window(), QStringLiteral(PLUMEO_BROWSER)));
        // The website and both services' pages are the loopback server.
        await(Urls::setWebsite(m_f->http().baseUrl()));
        await(WebLoginConfig::setHosts(m_f->http().baseUrl().toString(), m_f->http().baseUrl().toString()));
    }
    void cleanup()
    {
        if (OvInAppBrowser *browser = openBrowser())
            browser->close();
        QTRY_VERIFY(!openBrowser());
        // The next test may expect exactly one browser program, so a leftover from this one would
        // upset its count.
        QTRY_VERIFY_WITH_TIMEOUT(browserPrograms().isEmpty(), loadTimeoutMs);
        // The service was given the window's pointer, so it is unregistered before the window is
        // destroyed.
        PlatformServices::remove<WebViewService>();
        m_window.reset();
        TestWindow::settle();
        LogicRegistry::instance().clear();
        m_f.reset();
        // Undoes the fixed time set in addressesCarryAFreshState, which would otherwise carry over
        // into later tests.
        TimeUtils::setClock({});
    }

    void redirectIsCheckedExactly_data();
    void redirectIsCheckedExactly();
    void addressesCarryAFreshState();
    void windowIsCentredAndClamped();
    void signInThroughTheServicePage();
    void foreignRedirectsAreIgnored_data();
    void foreignRedirectsAreIgnored();
    void browserThatCannotShowThePageIsTold_data();
    void browserThatCannotShowThePageIsTold();

private:
    std::unique_ptr<SyncFixture> m_f;
    std::unique_ptr<TestWindow> m_window;
};

// Each row pairs a loaded address with the code expected from it, where an empty code means the
// address must be refused. The test always asks for state s1 and the https redirect page.
void TestWebLogin::redirectIsCheckedExactly_data()
{
    QTest::addColumn<QString>("loaded");
    QTest::addColumn<QString>("code");
    const QString page = QStringLiteral("https://www.plumeo.app/page/thirdLogin.html");
    QTest::newRow("the redirect page") << page + QStringLiteral("?code=abc&state=s1") << QStringLiteral("abc");
    QTest::newRow("order of the keys") << page + QStringLiteral("?state=s1&code=abc") << QStringLiteral("abc");
    QTest::newRow("another state") << page + QStringLiteral("?code=abc&state=s2") << QString();
    // Refused although the second value is the right one: a repeated state must not pass because
    // one of its copies matches.
    QTest::newRow("state twice") << page + QStringLiteral("?code=abc&state=s2&state=s1") << QString();
    QTest::newRow("no state") << page + QStringLiteral("?code=abc") << QString();
    QTest::newRow("no code") << page + QStringLiteral("?state=s1") << QString();
    QTest::newRow("empty code") << page + QStringLiteral("?code=&state=s1") << QString();
    QTest::newRow("another host") << QStringLiteral("https://evil.example/page/thirdLogin.html?code=abc&state=s1")
                                  << QString();
    QTest::newRow("a host that ends alike")
        << QStringLiteral("https://www.plumeo.app.evil.example/page/thirdLogin.html?code=abc&state=s1") << QString();
    // The whole expected address appears in the path here, so a search for it as a substring would
    // wrongly accept this row.
    QTest::newRow("the address inside another")
        << QStringLiteral("https://evil.example/https://www.plumeo.app/page/thirdLogin.html?code=abc&state=s1")
        << QString();
    QTest::newRow("plain http") << QStringLiteral("http://www.plumeo.app/page/thirdLogin.html?code=abc&state=s1")
                                << QString();
    QTest::newRow("another port") << QStringLiteral(
        "https://www.plumeo.app:8443/page/thirdLogin.html?code=abc&state=s1")
                                  << QString();
    // 443 is the default port of https, so this is the same address as the one without a port and
    // the code is accepted.
    QTest::newRow("the default port written out")
        << QStringLiteral("https://www.plumeo.app:443/page/thirdLogin.html?code=abc&state=s1") << QStringLiteral("abc");
    QTest::newRow("a user part") << QStringLiteral("https://me@www.plumeo.app/page/thirdLogin.html?code=abc&state=s1")
                                 << QString();
    // The path becomes /page/thirdLogin.html.evil, which a comparison of the beginning alone would
    // let through.
    QTest::newRow("a longer path") << page + QStringLiteral(".evil?code=abc&state=s1") << QString();
    QTest::newRow("a deeper path") << QStringLiteral("https://www.plumeo.app/x/page/thirdLogin.html?code=abc&state=s1")
                                   << QString();
    QTest::newRow("no address") << QString() << QString();
}

void TestWebLogin::redirectIsCheckedExactly()
{
    QFETCH(QString, loaded);
    QFETCH(QString, code);
    const std::optional<QString> found = ThirdLoginBrowser::codeFrom(
        QUrl(loaded), QUrl(QStringLiteral("https://www.plumeo.app/page/thirdLogin.html")), QStringLiteral("s1"));
    QCOMPARE(found.value_or(QString()), code);
    // The comparison above cannot tell a missing code from an empty one, since value_or turns both
    // into an empty string. This one requires a refusal to hold no value at all.
    QCOMPARE(found.has_value(), !code.isEmpty());
}

void TestWebLogin::addressesCarryAFreshState()
{
    // Fixed hosts replace the loopback ones so that the full addresses can be compared as text;
    // init sets the loopback hosts again before the next test.
    await(Urls::setWebsite(QUrl(QStringLiteral("https://www.plumeo.app"))));
    await(WebLoginConfig::setHosts(QStringLiteral("https://wx.example"), QStringLiteral("https://qq.example")));
    const QString wx = WxUtils::qrConnectUrl(QStringLiteral("s1")).toString(QUrl::FullyEncoded);
    QCOMPARE(wx,
        QStringLiteral("https://wx.example/connect/qrconnect?appid=") + WebLoginConfig::wxAppId()
            + QStringLiteral("&redirect_uri=https://www.plumeo.app/page/thirdLogin.html"
                             "&response_type=code&scope=snsapi_login&state=s1&connect_redirect=1#wechat_redirect"));
    const QString qq = QQUtils::authorizeUrl(QStringLiteral("s1")).toString(QUrl::FullyEncoded);
    QCOMPARE(qq,
        QStringLiteral("https://qq.example/oauth2.0/authorize?response_type=code&client_id=")
            + WebLoginConfig::qqClientId()
            + QStringLiteral("&redirect_uri=https://www.plumeo.app/page/thirdLogin.html&state=s1"));
    // Every attempt has a state of its own, however close together, that cannot be guessed from the clock.
    TimeUtils::setFixedNow(1'790'000'000'000);
    // With the clock standing still, states made from the time alone would all be equal and the
    // set would end with one entry instead of 50.
    QSet<QString> states;
    for (int i = 0; i < 50; ++i)
        states.insert(ThirdLoginBrowser::newState());
    QCOMPARE(states.size(), 50);
    QVERIFY(!states.contains(QString::number(TimeUtils::now())));
    QCOMPARE(states.begin()->size(), 32);
}

void TestWebLogin::windowIsCentredAndClamped()
{
    // Half of the space left over goes on each side: (1920 - 700) / 2 = 610 and (1080 - 450) / 2 =
    // 315. On the second display the offset 290 is added to its left edge, 1920 + 290 = 2210. On
    // the small one the result would be -50 and -25, which is raised to 0 while the size stays 700
    // by 450.
    QCOMPARE(OvInAppBrowser::windowGeometry(QRect(0, 0, 1920, 1080)), QRect(610, 315, 700, 450));
    // A second display to the right: centred on it.
    QCOMPARE(OvInAppBrowser::windowGeometry(QRect(1920, 0, 1280, 1024)), QRect(2210, 287, 700, 450));
    // A display smaller than the window: never above or left of the origin.
    QCOMPARE(OvInAppBrowser::windowGeometry(QRect(0, 0, 600, 400)), QRect(0, 0, 700, 450));
}

void TestWebLogin::signInThroughTheServicePage()
{
    // The route may be gone by the time the sign-in has closed it.
    const QPointer<OvRoute> route = LoginPage::start();
    TestWindow::settle();
    auto *page = m_window->window()->findChild<LoginPage *>();
    QVERIFY(page);
    page->logic()->agreementTicked.set(true);
    page->logic()->onTapLoginButton(LoginType::Qq);
    QTRY_VERIFY(openBrowser());
    // The page shows in a browser program of its own: the web engine is loaded there, never in this process.
    QTRY_COMPARE(browserPrograms().size(), 1);
    // If the list is empty, value(0) gives 0, for which there is no process, so the check is false
    // and is tried again.
    QTRY_VERIFY_WITH_TIMEOUT(mapsWebEngine(QString::number(browserPrograms().value(0))), loadTimeoutMs);
    QVERIFY(!mapsWebEngine(QStringLiteral("self")));

    // The service page answers with the redirect; the window closes itself and the code is exchanged.
    QTRY_VERIFY_WITH_TIMEOUT(UserUtils::hasLogin(), loadTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(!openBrowser(), loadTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(browserPrograms().isEmpty(), loadTimeoutMs);
    const TestRequest authorize = m_f->http().lastRequest(QString::fromLatin1(AppServer::qqAuthorizePath));
    QCOMPARE(authorize.queryValue(QStringLiteral("redirect_uri")), WebLoginConfig::redirectPage().toString());
    QCOMPARE(authorize.queryValue(QStringLiteral("state")).size(), 32);
    QCOMPARE(
        m_f->http().lastRequest(AppServer::path(QStringLiteral("login/qqWeb"))).json().value(QStringLiteral("code")),
        QString::fromLatin1(AppServer::webLoginCode));
    QCOMPARE(
        UserUtils::user().value()->qqUnionid, QStringLiteral("union-") + QString::fromLatin1(AppServer::webLoginCode));
    // The null check has to come first, because the route may already be deleted and the other two
    // conditions use it.
    QTRY_VERIFY(!route || route->isRemoved() || !m_window->navigator()->routes().contains(route.data()));
    // Signing in also starts a data sync. Waiting until its message is dismissed keeps the test
    // from ending in the middle of it.
    QTRY_VERIFY_WITH_TIMEOUT(m_f->uiLog().contains(QStringLiteral("dismiss:数据同步中…")), loadTimeoutMs);
    QCOMPARE(m_window->navigator()->routes().size(), 1);
}

void TestWebLogin::foreignRedirectsAreIgnored_data()
{
    // An empty host keeps the loopback server's own, and an empty suffix keeps the state correct,
    // so each row spoils just one part of the redirect.
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("stateSuffix");
    QTest::addColumn<QString>("path");
    QTest::newRow("wrong state") << QString() << QStringLiteral("x")
                                 << QString::fromLatin1(AppServer::redirectPagePath);
    QTest::newRow("wrong host") << QStringLiteral("localhost") << QString()
                                << QString::fromLatin1(AppServer::redirectPagePath);
    QTest::newRow("path under another") << QString() << QString()
                                        << QStringLiteral("/evil") + QString::fromLatin1(AppServer::redirectPagePath);
}

void TestWebLogin::foreignRedirectsAreIgnored()
{
    QFETCH(QString, host);
    QFETCH(QString, stateSuffix);
    QFETCH(QString, path);
    // This service page sends the browser somewhere that only looks like our redirect page.
    const QString base = m_f->http().baseUrl().toString();
    // The landing address needs a real answer, so that the browser finishes loading it and the
    // redirect is actually examined.
    m_f->http().route(path, [](const TestRequest &) {
        return TestReply::withStatus(200, "<html><body>page</body></html>", "text/html; charset=utf-8");
    });
    m_f->http().route(QString::fromLatin1(AppServer::wxConnectPath), [=](const TestRequest &request) {
        QUrl target(base + path);
        if (!host.isEmpty())
            target.setHost(host);
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("code"), QString::fromLatin1(AppServer::webLoginCode));
        // The state is made anew for each attempt, so the handler takes it from the request and
        // echoes it, adding the row's suffix.
        query.addQueryItem(QStringLiteral("state"), request.queryValue(QStringLiteral("state")) + stateSuffix);
        target.setQuery(query);
        return TestReply::redirect(target, 302);
    });
    int codes = 0;
    QPointer<OvInAppBrowser> browser = WxUtils::login([&codes](const QString &) { ++codes; });
    QVERIFY(browser);
    // The spy is attached before the event loop runs again, so the first load is not missed. The
    // service page may be reported too, so the wait looks through all recorded loads for the
    // wanted path; it compares the path alone, which lets the wrong host row match as well.
    QSignalSpy loads(browser.data(), &OvInAppBrowser::pageLoaded);
    QTRY_VERIFY_WITH_TIMEOUT(std::any_of(loads.cbegin(), loads.cend(),
                                 [&path](const QList<QVariant> &args) { return args.at(0).toUrl().path() == path; }),
        loadTimeoutMs);
    TestWindow::settle();
    // The page loaded and was looked at; the window stays open and no code went anywhere.
    QCOMPARE(codes, 0);
    QVERIFY(browser && browser->isOpen());
    QCOMPARE(browserPrograms().size(), 1);
    // Closing the window by hand ends the browser program, and with it the attempt, quietly.
    QSignalSpy closed(browser.data(), &OvInAppBrowser::closed);
    // A result of 0 only says that the signal was sent. The program ends some time later, which is
    // why the checks after it poll.
    QCOMPARE(::kill(pid_t(browserPrograms().value(0)), SIGTERM), 0);
    QTRY_COMPARE(closed.size(), 1);
    QTRY_VERIFY(!browser);
    QCOMPARE(codes, 0);
    QCOMPARE(m_f->http().countTo(AppServer::path(QStringLiteral("login/wxWeb"))), 0);
    QVERIFY(!UserUtils::hasLogin());
}

void TestWebLogin::browserThatCannotShowThePageIsTold_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<bool>("sandboxed");
    // "missing" and "ends" are markers that the test turns into paths in a temporary folder; the
    // last row uses the real program.
    QTest::newRow("no browser program beside this one") << QStringLiteral("missing") << false;
    QTest::newRow("a browser program that ends at once") << QStringLiteral("ends") << false;
    QTest::newRow("the web engine refusing to run as root in its sandbox") << QStringLiteral(PLUMEO_BROWSER) << true;
}

void TestWebLogin::browserThatCannotShowThePageIsTold()
{
    QFETCH(QString, program);
    QFETCH(bool, sandboxed);
    if (sandboxed && ::geteuid() != 0)
        QSKIP("the web engine refuses its sandbox only to root");
    // The folder is deleted when this object goes out of scope, so it has to outlive the attempt
    // to start the program in it.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    if (program == QLatin1String("missing")) {
        // Nothing is created at this path, so starting the program fails.
        program = folder.filePath(QStringLiteral("plumeo_browser"));
    } else if (program == QLatin1String("ends")) {
        program = folder.filePath(QStringLiteral("plumeo_browser"));
        QFile script(program);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nexit 1\n");
        // Closing writes out the text, and Linux refuses to execute a file that is still open for
        // writing.
        script.close();
        QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    // Takes the place of the service that init registered; cleanup removes it in the same way.
    PlatformServices::put<WebViewService>(std::make_shared<LinuxWebView>(m_window->window(), program));
    // The optional stays empty for the other rows. Once filled, it restores the switch on each way
    // out of the function, including a failed check that returns early.
    std::optional<SandboxKept> kept;
    if (sandboxed)
        kept.emplace();

    LoginPage::start();
    TestWindow::settle();
    auto *page = m_window->window()->findChild<LoginPage *>();
    QVERIFY(page);
    page->logic()->agreementTicked.set(true);
    // Clears what is showing, so that the text waited for below can only come from this attempt.
    ToastUtils::clearToast();
    page->logic()->onTapLoginButton(LoginType::Wx);
    // With no toast showing this gives an empty string, so the polling goes on instead of using a
    // null label.
    const auto toast = [] {
        const QLabel *label = ToastUtils::current();
        return label ? label->text() : QString();
    };
    QTRY_COMPARE_WITH_TIMEOUT(toast(), QStringLiteral("无法打开登录页面"), loadTimeoutMs);
    QTRY_VERIFY(!openBrowser());
    QTRY_VERIFY_WITH_TIMEOUT(browserPrograms().isEmpty(), loadTimeoutMs);
    // The sign-in dialog stays for another way in.
    QVERIFY(m_window->window()->findChild<LoginPage *>());
    QCOMPARE(m_f->http().countTo(AppServer::path(QStringLiteral("login/wxWeb"))), 0);
}

int main(int argc, char **argv)
{
    // The browser's processes refuse to start sandboxed as root, as tests run here.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // The application object must exist before the tests run, since they create widgets and
    // openBrowser searches its children.
    QApplication app(argc, argv);
    TestWebLogin test;
    // qExec returns the number of failed tests, so the exit status is zero only when none failed.
    return QTest::qExec(&test, argc, argv);
}

#include "test_web_login.moc"

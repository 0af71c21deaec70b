/*
 * Tests signing in by phone number and SMS code against a scripted test server, under a fixed
 * clock that moves only when a test advances it. A test opens the dialog with open() or
 * openPhoneForm(), acts on its widgets or its logic, then checks the toast, the requests the
 * server counted, the stored user or the number of routes, where 1 means that only the base page
 * is left. Replies, sync and closing finish in later turns of the event loop, so the QTRY macros
 * wait for them before dependent values are compared.
 */
#include <memory>

#include <QLabel>
#include <QRegularExpression>
#include <QTest>

#include "core/helper/book_helper.h"
#include "core/logic/logic_registry.h"
#include "core/setting/setting_utils.h"
#include "core/setting/sp_utils.h"
#include "core/sync/sync_utils.h"
#include "core/user/credential_store.h"
#include "core/user/user_utils.h"
#include "core/utils/open_utils.h"
#include "core/utils/task_utils.h"
#include "core/utils/time_utils.h"
#include "pages/login_page/login_page.h"
#include "pages/login_page/login_page_logic.h"
#include "support/sync_fixture.h"
#include "support/test_window.h"
#include "widgets/kit_test_utils.h"
#include "widgets/ov_dialog/ov_confirm_dialog.h"
#include "widgets/ov_dialog/ov_dialog_button.h"
#include "widgets/ov_navigator/ov_navigator.h"
#include "widgets/ov_navigator/ov_route.h"
#include "widgets/ov_text/ov_text.h"
#include "widgets/ov_text_field/ov_plain_text_edit.h"
#include "widgets/ov_text_field/ov_text_editing_controller.h"
#include "widgets/ov_text_field/ov_text_field.h"
#include "widgets/ov_toast/toast_utils.h"

namespace {

// In milliseconds, like the steps given to TimeUtils::advance(): 1000 takes one second off the
// countdown.
constexpr qint64 t0 = 1'790'000'000'000;
// The paths are worked out during static initialisation, before QTEST_MAIN creates the application
// object.
const QString phonePath = AppServer::path(QStringLiteral("login/phone"));
const QString smsPath = AppServer::path(QStringLiteral("login/getSmsCode"));
const QString syncPath = AppServer::path(QStringLiteral("sync/all/v2"));
// Eleven digits starting with 1. The rows for bad numbers each break one of these two rules.
const QString goodPhone = QStringLiteral("13812345678");

QString toast()
{
    // No toast reads as an empty string, which failedSignInKeepsTheDialog() uses to wait for one
    // to appear.
    const QLabel *label = ToastUtils::current();
    return label ? label->text() : QString();
}

QString sendLabel(QWidget *root)
{
    // A missing label also gives an empty string, so comparing it with an expected text fails
    // without touching null.
    const auto *label = root->findChild<OvText *>(QStringLiteral("loginSendCode"));
    return label ? label->text() : QString();
}

} // namespace

class TestLoginPage final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { KitTest::useFixedFont(); }
    void init()
    {
        m_f = std::make_unique<SyncFixture>();
        TimeUtils::setFixedNow(t0);
        // Links are collected here instead of reaching a browser. The handler holds this, so
        // cleanup() replaces it with an empty one.
        OpenUtils::setOpener([this](const QUrl &url) { m_opened << url; });
        m_window = std::make_unique<TestWindow>(QSize(900, 700));
        // This page stays below the dialog and accounts for the one route left after closing.
        m_window->navigator()->pushPage(new QLabel(QStringLiteral("主窗口")));
        TestWindow::settle();
    }
    void cleanup()
    {
        ToastUtils::clearToast();
        // The window goes before the registry is cleared and the fixture is dropped, so its
        // widgets never outlive what they were built on.
        m_window.reset();
        TestWindow::settle();
        LogicRegistry::instance().clear();
        m_f.reset();
        OpenUtils::setOpener({});
        TimeUtils::setClock({});
        // The test object lives through all its tests, so links left here would add to the count
        // of the next one.
        m_opened.clear();
    }

    void methodsNeedTheTick();
    void fieldsTakeDigitsOnly();
    void inputFaultsStopBeforeTheServer_data();
    void inputFaultsStopBeforeTheServer();
    void goodCodeSignsInAndSyncsOnce();
    void failedSignInKeepsTheDialog_data();
    void failedSignInKeepsTheDialog();
    void offlineBooksAreAskedAbout();
    void countdownFollowsTheClock();
    void closingWhileTheServerAnswersIsSafe();
    void screenshots();

private:
    LoginPageLogic *open()
    {
        // Each opening replaces m_route, so dialogOpen() and removeRoute() always mean the dialog
        // opened last.
        m_route = LoginPage::start();
        TestWindow::settle();
        auto *page = m_window->window()->findChild<LoginPage *>();
        return page ? page->logic() : nullptr;
    }
    // The phone form with the agreement ticked and the two fields filled.
    LoginPageLogic *openPhoneForm(const QString &phone, const QString &code)
    {
        LoginPageLogic *logic = open();
        if (!logic)
            return nullptr;
        // The tick must come before the method is chosen, as an unticked agreement stops at a
        // toast and shows no form.
        logic->agreementTicked.set(true);
        logic->onTapLoginButton(LoginType::Phone);
        TestWindow::settle();
        // The texts are set through the controllers, not typed; fieldsTakeDigitsOnly() covers the
        // keyboard.
        logic->phone()->setText(phone);
        logic->code()->setText(code);
        return logic;
    }
    // Looks the widget up afresh on each call and gives null when there is none, so it also serves
    // to check that something is absent.
    QWidget *find(const QString &name) { return m_window->window()->findChild<QWidget *>(name); }
    // A closed dialog shows in two ways: its route is destroyed, which empties the QPointer, or it
    // is marked as removed and still exists for a while.
    bool dialogOpen() const { return m_route && !m_route->isRemoved(); }

    std::unique_ptr<SyncFixture> m_f;
    std::unique_ptr<TestWindow> m_window;
    QPointer<OvRoute> m_route;
    QList<QUrl> m_opened;
};

void TestLoginPage::methodsNeedTheTick()
{
    LoginPageLogic *logic = open();
    QVERIFY(logic);
    for (const QString &name : {QStringLiteral("loginQq"), QStringLiteral("loginWx"), QStringLiteral("loginPhone")}) {
        // Without this the toast of the first button would pass for that of the next two, since
        // all three show the same text.
        ToastUtils::clearToast();
        KitTest::tap(find(name));
        QCOMPARE(toast(), QStringLiteral("请先勾选阅读并同意隐私政策后再登录"));
    }
    // Besides the toast, a refused tap must leave no trace: neither the phone form nor the in-app
    // browser may have opened.
    QVERIFY(!logic->phoneFormShown.value());
    QVERIFY(!find(QStringLiteral("inAppBrowser")));

    KitTest::tap(find(QStringLiteral("loginAgreementCheck")));
    QVERIFY(logic->agreementTicked.value());
    KitTest::tap(find(QStringLiteral("loginPhone")));
    QTRY_VERIFY(find(QStringLiteral("loginPhoneForm")));
    // "其他登录方式" goes back with the typed texts kept.
    logic->phone()->setText(goodPhone);
    KitTest::tap(find(QStringLiteral("loginOtherMethods")));
    QTRY_VERIFY(find(QStringLiteral("loginMethods")));
    QCOMPARE(logic->phone()->text(), goodPhone);

    // The two policy pages open on the website in the browser.
    KitTest::tap(find(QStringLiteral("loginPrivacyLink")));
    KitTest::tap(find(QStringLiteral("loginTermsLink")));
    QCOMPARE(m_opened.size(), 2);
    QCOMPARE(m_opened.at(0).path(), QStringLiteral("/page/agreement.html"));
    QCOMPARE(m_opened.at(1).path(), QStringLiteral("/page/agreementUser.html"));

    // Neither a press beside the dialog nor Escape closes it; its close icon does.
    QTest::mouseClick(m_route, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::keyClick(m_window->window(), Qt::Key_Escape);
    // To show that nothing closed, pending events must run first; a close still on its way would
    // otherwise go unseen.
    TestWindow::settle();
    QVERIFY(dialogOpen());
    KitTest::tap(find(QStringLiteral("loginClose")));
    QTRY_VERIFY(!dialogOpen());
    QCOMPARE(m_window->navigator()->routes().size(), 1);
}

void TestLoginPage::fieldsTakeDigitsOnly()
{
    LoginPageLogic *logic = openPhoneForm(QString(), QString());
    QVERIFY(logic);
    auto *phone = qobject_cast<OvTextField *>(find(QStringLiteral("loginPhoneField")));
    auto *code = qobject_cast<OvTextField *>(find(QStringLiteral("loginCodeField")));
    QVERIFY(phone && code);
    phone->edit()->setFocus();
    // The letter and the dash are dropped and do not use up length: 138, 12345 and 678 fill the
    // eleven places, so the 9 is refused, and so is the 0 typed afterwards.
    QTest::keyClicks(phone->edit(), QStringLiteral("138a12345-6789"));
    QTest::keyClicks(phone->edit(), QStringLiteral("0"));
    QCOMPARE(logic->phone()->text(), goodPhone);
    code->edit()->setFocus();
    // The space is dropped, 246810 fills the six places and the last 9 is refused.
    QTest::keyClicks(code->edit(), QStringLiteral("24 68109"));
    QCOMPARE(logic->code()->text(), QStringLiteral("246810"));
}

void TestLoginPage::inputFaultsStopBeforeTheServer_data()
{
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("message");
    // Each row spoils one field and leaves the other good, so the expected message can only come
    // from that one fault.
    QTest::newRow("no number") << QString() << QStringLiteral("246810") << QStringLiteral("手机号不能为空");
    QTest::newRow("ten digits") << QStringLiteral("1381234567") << QStringLiteral("246810")
                                << QStringLiteral("手机号格式有误");
    QTest::newRow("first digit not 1") << QStringLiteral("23812345678") << QStringLiteral("246810")
                                       << QStringLiteral("手机号格式有误");
    QTest::newRow("no code") << goodPhone << QString() << QStringLiteral("短信验证码不能为空");
}

void TestLoginPage::inputFaultsStopBeforeTheServer()
{
    QFETCH(QString, phone);
    QFETCH(QString, code);
    QFETCH(QString, message);
    LoginPageLogic *logic = openPhoneForm(phone, code);
    QVERIFY(logic);
    KitTest::tap(find(QStringLiteral("loginSubmit")));
    QCOMPARE(toast(), message);
    // The code request checks the number alike (and needs no code).
    ToastUtils::clearToast();
    KitTest::tap(find(QStringLiteral("loginSendCode")));
    // In the row without a code the number is good, so the code request may go out and bring a
    // toast of its own. Only the faults of the number are compared.
    if (message != QStringLiteral("短信验证码不能为空"))
        QCOMPARE(toast(), message);
    // Waits for a code request that did go out, so that none is left running when the test ends.
    QTRY_COMPARE(logic->isBusy(), false);
    // Counts sign-in requests only: asking for a code uses smsPath and is allowed in the last row.
    QCOMPARE(m_f->http().countTo(phonePath), 0);
    QVERIFY(dialogOpen());
    QVERIFY(!UserUtils::hasLogin());
}

void TestLoginPage::goodCodeSignsInAndSyncsOnce()
{
    LoginPageLogic *logic = openPhoneForm(goodPhone, QString::fromLatin1(AppServer::smsCode));
    QVERIFY(logic);
    // The tick is for the method buttons: the form signs in without it.
    logic->agreementTicked.set(false);
    KitTest::tap(find(QStringLiteral("loginSubmit")));
    QTRY_VERIFY(!dialogOpen());
    QVERIFY(UserUtils::hasLogin());
    // The user is dereferenced here, which is why hasLogin() is verified first.
    const User user = *UserUtils::user().value();
    QCOMPARE(user.phone, goodPhone);
    QCOMPARE(m_f->http().lastRequest(phonePath).json().value(QStringLiteral("code")).toString(),
        QString::fromLatin1(AppServer::smsCode));

    // The first sync runs behind its loading dialog, then the periodic service.
    QTRY_VERIFY(m_f->uiLog().contains(QStringLiteral("dismiss:数据同步中…")));
    QVERIFY(m_f->uiLog().indexOf(QStringLiteral("loading:数据同步中…"))
        < m_f->uiLog().indexOf(QStringLiteral("dismiss:数据同步中…")));
    // Compared after the loading dialog is dismissed, when the first sync is over: a 2 here would
    // mean that signing in had started another one.
    QCOMPARE(m_f->http().countTo(syncPath), 1);
    QVERIFY(SyncUtils::isServiceRunning());
    QCOMPARE(m_window->navigator()->routes().size(), 1);

    // The token and the password are in the credential store only.
    const CredentialResult token = await(CredentialStore::read(QString::fromLatin1(UserUtils::tokenKey)));
    QVERIFY(token.isOk());
    QCOMPARE(token.value, user.token);
    const QString record = SpUtils::getString(QString::fromLatin1(UserUtils::prefKey), QString());
    // An empty record would pass the search for the token below without proving anything, so it is
    // ruled out first.
    QVERIFY(!record.isEmpty());
    QVERIFY(!record.contains(user.token));
    QVERIFY(!user.password.isEmpty() && !record.contains(user.password));
}

void TestLoginPage::failedSignInKeepsTheDialog_data()
{
    QTest::addColumn<QString>("code");
    // 0 leaves the test server to judge the code itself, 1 scripts an answer with an error code
    // and message, 2 scripts a bare HTTP status 500.
    QTest::addColumn<int>("fault");
    QTest::addColumn<QString>("message");
    QTest::newRow("wrong code") << QStringLiteral("135790") << 0 << QStringLiteral("验证码错误");
    QTest::newRow("server's own error") << QString::fromLatin1(AppServer::smsCode) << 1
                                        << QStringLiteral("服务器繁忙，请稍后再试");
    // The empty message marks the row whose exact wording is left open; the test then checks the
    // language of the toast instead.
    QTest::newRow("server fault") << QString::fromLatin1(AppServer::smsCode) << 2 << QString();
}

void TestLoginPage::failedSignInKeepsTheDialog()
{
    QFETCH(QString, code);
    QFETCH(int, fault);
    QFETCH(QString, message);
    // The reply is scripted before the form is sent, so it is in place when the request arrives.
    if (fault == 1)
        m_f->http().script(phonePath, TestReply::answer(5001, QStringLiteral("服务器繁忙，请稍后再试")));
    if (fault == 2)
        m_f->http().script(phonePath, TestReply::withStatus(500, "Internal Server Error"));
    LoginPageLogic *logic = openPhoneForm(goodPhone, code);
    QVERIFY(logic);
    KitTest::tap(find(QStringLiteral("loginSubmit")));
    // Both waits are needed: the toast shows that the failure was reported, the busy flag that the
    // attempt has ended. The state below is meant for after both.
    QTRY_VERIFY(!toast().isEmpty());
    QTRY_VERIFY(!logic->isBusy());
    if (message.isEmpty()) {
        // A fault of the server reads in Chinese, never as a bare status or English text.
        QVERIFY2(toast().contains(QRegularExpression(QStringLiteral("[\\x{4e00}-\\x{9fff}]"))), qPrintable(toast()));
        QVERIFY2(!toast().contains(QStringLiteral("Internal")), qPrintable(toast()));
    } else {
        QCOMPARE(toast(), message);
    }
    QVERIFY(dialogOpen());
    QVERIFY(!UserUtils::hasLogin());
    // Number and code stay in the form, so the writer can try again without typing them anew.
    QCOMPARE(logic->phone()->text(), goodPhone);
    QCOMPARE(logic->code()->text(), code);
    QCOMPARE(m_f->http().countTo(syncPath), 0);
}

void TestLoginPage::offlineBooksAreAskedAbout()
{
    // Added while nobody is signed in, which makes it an offline book and brings up the question
    // on submitting.
    QVERIFY(await(
        BookHelper::insert(QStringLiteral("离线的书"), QStringLiteral("人"), QString(), QString(), false, false)));
    LoginPageLogic *logic = openPhoneForm(goodPhone, QString::fromLatin1(AppServer::smsCode));
    QVERIFY(logic);
    KitTest::tap(find(QStringLiteral("loginSubmit")));
    QTRY_VERIFY(KitTest::dialogButton(m_window->window(), QStringLiteral("仍然登录")));
    auto *question = m_window->window()->findChild<OvConfirmDialog *>(QStringLiteral("loginOfflineBooksDialog"));
    QVERIFY(question);
    QCOMPARE(question->title(), QStringLiteral("温馨提示"));
    QCOMPARE(question->message(),
        QStringLiteral("检测到您当前存在离线作品，登录后这些作品将会绑定至您登录的账号上，请知悉！"));
    KitTest::tap(KitTest::dialogButton(m_window->window(), QStringLiteral("取消")));
    // The attempt has to end before the second tap on the submit button below, or that tap would
    // meet a form that is still busy.
    QTRY_VERIFY(!logic->isBusy());
    QVERIFY(dialogOpen());
    QCOMPARE(logic->code()->text(), QString::fromLatin1(AppServer::smsCode));
    // The question comes before the request: after "取消" the server has heard nothing.
    QCOMPARE(m_f->http().countTo(phonePath), 0);

    KitTest::tap(find(QStringLiteral("loginSubmit")));
    // The question is asked again, so the earlier refusal was not remembered.
    QTRY_VERIFY(KitTest::dialogButton(m_window->window(), QStringLiteral("仍然登录")));
    KitTest::tap(KitTest::dialogButton(m_window->window(), QStringLiteral("仍然登录")));
    QTRY_VERIFY(!dialogOpen());
    QVERIFY(UserUtils::hasLogin());
    // The book went up with the first sync.
    QTRY_VERIFY(m_f->http().countTo(syncPath) == 1);
    m_f->settle();
    // The title is sought in the raw body, decoded as UTF-8, so the check does not depend on where
    // the JSON holds it.
    QVERIFY(QString::fromUtf8(m_f->http().lastRequest(syncPath).body).contains(QStringLiteral("离线的书")));
}

void TestLoginPage::countdownFollowsTheClock()
{
    LoginPageLogic *logic = openPhoneForm(goodPhone, QString());
    QVERIFY(logic);
    QCOMPARE(sendLabel(m_window->window()), QStringLiteral("获取验证码"));

    // A refused request shows the server's message and starts nothing.
    m_f->http().script(smsPath, TestReply::answer(4003, QStringLiteral("发送过于频繁")));
    KitTest::tap(find(QStringLiteral("loginSendCode")));
    QTRY_COMPARE(toast(), QStringLiteral("发送过于频繁"));
    // The countdown starts only on a granted request; after a refusal the button can be used again
    // at once, as the next tap does.
    QCOMPARE(logic->countdown.value(), 0);
    QVERIFY(!logic->isCountingDown());

    // The scripted refusal served one request; this second one is granted.
    KitTest::tap(find(QStringLiteral("loginSendCode")));
    QTRY_COMPARE(toast(), QStringLiteral("验证码发送成功，请注意查收"));
    QCOMPARE(m_f->http().lastRequest(smsPath).json().value(QStringLiteral("phone")).toString(), goodPhone);
    QTRY_COMPARE(sendLabel(m_window->window()), QStringLiteral("重新获取60秒"));
    // The running countdown takes the click and sends nothing.
    KitTest::tap(find(QStringLiteral("loginSendCode")));
    TestWindow::settle();
    // The two are the refused and the granted request. A tap that got through during the countdown
    // would make it 3.
    QCOMPARE(m_f->http().countTo(smsPath), 2);

    TimeUtils::advance(1000);
    QTRY_COMPARE(sendLabel(m_window->window()), QStringLiteral("重新获取59秒"));
    // One leap of 58 seconds takes the label from 59 to 1, which works only if the rest is worked
    // out from the clock and not by counting timer ticks.
    TimeUtils::advance(58'000);
    QTRY_COMPARE(sendLabel(m_window->window()), QStringLiteral("重新获取1秒"));
    TimeUtils::advance(1000);
    QTRY_COMPARE(sendLabel(m_window->window()), QStringLiteral("获取验证码"));
    QVERIFY(!logic->isCountingDown());

    // Closing the dialog while it counts takes the timer with it; a new dialog starts afresh.
    KitTest::tap(find(QStringLiteral("loginSendCode")));
    // Also shows that a countdown that ran out can be started again at the full 60 seconds.
    QTRY_COMPARE(sendLabel(m_window->window()), QStringLiteral("重新获取60秒"));
    // Turns null once the logic is destroyed; the plain pointer would be left dangling, so logic
    // is assigned again below before its next use.
    const QPointer<LoginPageLogic> counting(logic);
    KitTest::tap(find(QStringLiteral("loginClose")));
    QTRY_VERIFY(!counting);
    TimeUtils::advance(1000);
    logic = openPhoneForm(goodPhone, QString());
    QVERIFY(logic);
    QCOMPARE(sendLabel(m_window->window()), QStringLiteral("获取验证码"));
    QCOMPARE(logic->countdown.value(), 0);
}

void TestLoginPage::closingWhileTheServerAnswersIsSafe()
{
    // The code request answers after the dialog is gone: nothing starts.
    m_f->http().script(smsPath, TestReply::answer(0, QStringLiteral("成功"), true).delayedBy(300));
    LoginPageLogic *logic = openPhoneForm(goodPhone, QString());
    QVERIFY(logic);
    KitTest::tap(find(QStringLiteral("loginSendCode")));
    // The request has arrived but its answer is held back for 300 ms, which leaves time to take
    // the dialog away in between.
    QTRY_COMPARE(m_f->http().countTo(smsPath), 1);
    QPointer<LoginPageLogic> gone(logic);
    m_window->navigator()->removeRoute(m_route);
    QTRY_VERIFY(!gone);
    // The baseline for the end of the test: a task that fails from here on, even over the late
    // answer to the code request, raises the count.
    const int failures = TaskUtils::failureCount();

    // A sign-in the server grants after the writer closed the dialog is still kept and synchronised, and the
    // window below stays as it was.
    m_f->http().script(phonePath,
        TestReply::answer(0, QStringLiteral("成功"), m_f->app().addUser({{QStringLiteral("phone"), goodPhone}}))
            .delayedBy(300));
    logic = openPhoneForm(goodPhone, QString::fromLatin1(AppServer::smsCode));
    QVERIFY(logic);
    KitTest::tap(find(QStringLiteral("loginSubmit")));
    // Removing the dialog before the request is out would test something else, so its arrival is
    // awaited first.
    QTRY_COMPARE(m_f->http().countTo(phonePath), 1);
    m_window->navigator()->removeRoute(m_route);
    QTRY_VERIFY(UserUtils::hasLogin());
    QTRY_VERIFY(m_f->uiLog().contains(QStringLiteral("dismiss:数据同步中…")));
    // A late close that hit whatever route is on top would take the base page and leave 0 here.
    QCOMPARE(m_window->navigator()->routes().size(), 1);
    QCOMPARE(TaskUtils::failureCount(), failures);
}

void TestLoginPage::screenshots()
{
    // With an offline book present, submitting stops at the question, which is the last picture of
    // each round.
    QVERIFY(await(
        BookHelper::insert(QStringLiteral("离线的书"), QStringLiteral("人"), QString(), QString(), false, false)));
    for (const bool dark : {false, true}) {
        // The mode is set and awaited before the dialog opens, so the dialog is built in the
        // colours to be pictured.
        await(SettingUtils::themeMode().setValue(dark ? ThemeMode::Dark : ThemeMode::Light));
        const QString suffix = dark ? QStringLiteral("_dark") : QStringLiteral("_light");
        LoginPageLogic *logic = open();
        QVERIFY(logic);
        TestWindow::settle();
        KitTest::grab(m_window->window(), QStringLiteral("login_page"), QStringLiteral("login_methods") + suffix);
        logic->agreementTicked.set(true);
        logic->onTapLoginButton(LoginType::Phone);
        logic->phone()->setText(goodPhone);
        // Set by hand, with no request sent, so the picture shows the same number on every run;
        // cancelCountdown() withdraws it before the empty form is pictured.
        logic->countdown.set(42);
        TestWindow::settle();
        KitTest::grab(m_window->window(), QStringLiteral("login_page"), QStringLiteral("login_phone") + suffix);
        logic->cancelCountdown();
        logic->phone()->setText(QString());
        TestWindow::settle();
        KitTest::grab(m_window->window(), QStringLiteral("login_page"), QStringLiteral("login_phone_empty") + suffix);
        // The question about books kept offline, over the dialog.
        logic->phone()->setText(goodPhone);
        logic->code()->setText(QString::fromLatin1(AppServer::smsCode));
        KitTest::tap(find(QStringLiteral("loginSubmit")));
        QTRY_VERIFY(KitTest::dialogButton(m_window->window(), QStringLiteral("仍然登录")));
        TestWindow::settle();
        KitTest::grab(m_window->window(), QStringLiteral("login_page"), QStringLiteral("login_offline_books") + suffix);
        // Cancelling leaves nobody signed in, so the dark round starts from the same state as the
        // light one.
        KitTest::tap(KitTest::dialogButton(m_window->window(), QStringLiteral("取消")));
        QTRY_VERIFY(!logic->isBusy());
        m_window->navigator()->removeRoute(m_route);
        TestWindow::settle();
    }
    await(SettingUtils::themeMode().setValue(ThemeMode::Light));
}

// The class with Q_OBJECT lives in a source file, so the generated moc file must be included after
// it; without that its meta-object would be missing when linking.
QTEST_MAIN(TestLoginPage)
#include "test_login_page.moc"

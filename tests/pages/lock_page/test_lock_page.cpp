#include <limits>
#include <memory>
#include <utility>

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QSemaphore>
#include <QTest>
#include <QThreadPool>
#include <QTimer>

#include "core/logic/logic_registry.h"
#include "core/setting/setting_utils.h"
#include "core/setting/sp_utils.h"
#include "core/utils/time_utils.h"
#include "pages/lock_page/lock_page.h"
#include "pages/lock_page/lock_page_logic.h"
#include "pages/lock_page/lock_utils.h"
#include "support/test_env.h"
#include "support/test_window.h"
#include "widgets/kit_test_utils.h"
#include "widgets/ov_dialog/dialog_utils.h"
#include "widgets/ov_dialog/ov_dialog_button.h"
#include "widgets/ov_dialog/ov_message_dialog.h"
#include "widgets/ov_navigator/ov_navigator.h"
#include "widgets/ov_navigator/ov_route.h"
#include "widgets/ov_popup/popup_utils.h"

namespace {

constexpr qint64 t0 = 1'790'000'000'000;

void setCode(const QString &code)
{
    bool ok = false;
    await(LockUtils::openLock(
        code, code, [](const QString &) {}, [&ok] { ok = true; }));
    QVERIFY(ok);
}

OvDialogButton *button(const QWidget *in, const QString &text)
{
    for (OvDialogButton *b : in->findChildren<OvDialogButton *>()) {
        if (b->text() == text && b->isVisible())
            return b;
    }
    return nullptr;
}

void tap(QWidget *widget)
{
    QVERIFY(widget);
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

// A key as the window system sends it: press and release, main row or keypad.
void typeKey(QWidget *target, int key, Qt::KeyboardModifiers mods = {})
{
    const QString text = key >= Qt::Key_0 && key <= Qt::Key_9 ? QString(QChar('0' + key - Qt::Key_0)) : QString();
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(target, &release);
}

// "忘记密码" or "清除" on the lock screen's keypad.
QWidget *actionKey(QWidget *root, const QString &text)
{
    for (auto *key : root->findChildren<QAbstractButton *>(QStringLiteral("lockAction"))) {
        if (key->text() == text)
            return key;
    }
    return nullptr;
}

QString promptOf(QWidget *root)
{
    auto *label = root->findChild<QLabel *>(QStringLiteral("lockPrompt"));
    return label ? label->text() : QString();
}

} // namespace

class TestLockPage final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { KitTest::useFixedFont(); }
    void init()
    {
        m_env = std::make_unique<TestEnv>();
        SettingUtils::lockPassword().reload();
        SettingUtils::lockApplyCloseTime().reload();
        TimeUtils::setFixedNow(t0);
    }
    void cleanup()
    {
        m_window.reset();
        TestWindow::settle();
        LogicRegistry::instance().clear();
        TimeUtils::setClock({});
        m_env.reset();
    }

    void storedTextsCountAsCodeOrNoCode_data();
    void storedTextsCountAsCodeOrNoCode();
    void setAndRemoveRefuseBadInput();
    void codeFromKeysAndButtons();
    void heldKeysAndOtherKeys();
    void keysRightAfterAWrongCodeAreKept();
    void codeIsCheckedOffTheWindowThread();
    void forgottenCodeBeforeAndAfterADay();
    void requestTimesAtTheLimits_data();
    void requestTimesAtTheLimits();
    void rightCodeWithdrawsTheRequest();
    void rightCodeAndEnterCloseTheLockOnce();
    void layersOpenedLaterStayUnderTheLock();
    void screenshots();

private:
    LockPageLogic *openLock()
    {
        m_window = std::make_unique<TestWindow>(QSize(800, 700));
        m_window->navigator()->pushPage(new QLineEdit);
        TestWindow::settle();
        m_route = LockPage::start();
        TestWindow::settle();
        auto *page = m_window->window()->findChild<LockPage *>();
        return page ? page->logic() : nullptr;
    }
    bool lockOpen() const { return m_route && !m_route->isRemoved(); }

    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<TestWindow> m_window;
    QPointer<OvRoute> m_route;
};

void TestLockPage::storedTextsCountAsCodeOrNoCode_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("locked");
    QTest::newRow("plain code of an earlier version") << QStringLiteral("0427") << true;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("leading space") << QStringLiteral(" 123") << false;
    QTest::newRow("minus sign") << QStringLiteral("-123") << false;
    QTest::newRow("exponent") << QStringLiteral("1e10") << false;
    QTest::newRow("full-width digits") << QStringLiteral("０４２７") << false;
    QTest::newRow("five digits") << QStringLiteral("04270") << false;
    QTest::newRow("letters") << QStringLiteral("abcd") << false;
    QTest::newRow("broken verifier") << QStringLiteral("pbkdf2-sha256$20000$AAAA$AAAA") << false;
    // Well-formed but for the round count: ten million rounds would hold every check for many seconds.
    const QString salt = QString::fromLatin1(QByteArray(16, 'a').toBase64());
    const QString digest = QString::fromLatin1(QByteArray(32, 'b').toBase64());
    const QString tail = QLatin1Char('$') + salt + QLatin1Char('$') + digest;
    QTest::newRow("rounds as written") << QStringLiteral("pbkdf2-sha256$20000") + tail << true;
    QTest::newRow("ten million rounds") << QStringLiteral("pbkdf2-sha256$10000000") + tail << false;
    QTest::newRow("one round") << QStringLiteral("pbkdf2-sha256$1") + tail << false;
    QTest::newRow("one round more") << QStringLiteral("pbkdf2-sha256$20001") + tail << false;
}

void TestLockPage::storedTextsCountAsCodeOrNoCode()
{
    QFETCH(QString, stored);
    QFETCH(bool, locked);
    await(SettingUtils::lockPassword().setValue(stored));
    QCOMPARE(LockUtils::isOpenLock(), locked);
    if (!locked) {
        QCOMPARE(SettingUtils::lockPassword().getValue(), stored);
        QVERIFY(!await(LockUtils::matches(stored)));
        return;
    }
    if (LockUtils::isVerifier(stored))
        return;
    // The first read stored the verifier in place of the plain code; the code still unlocks.
    QTRY_VERIFY(LockUtils::isVerifier(SettingUtils::lockPassword().getValue()));
    QTRY_VERIFY(LockUtils::isVerifier(SpUtils::getString(QStringLiteral("lockPassword"), QString())));
    QVERIFY(!SpUtils::getString(QStringLiteral("lockPassword"), QString()).contains(stored));
    QVERIFY(await(LockUtils::matches(stored)));
    QVERIFY(!await(LockUtils::matches(QStringLiteral("0428"))));
}

void TestLockPage::setAndRemoveRefuseBadInput()
{
    struct Case
    {
        QString password, repeat, message;
    };
    const QList<Case> opens{{QStringLiteral("123"), QStringLiteral("123"), QStringLiteral("请输入4位数字密码")},
        {QStringLiteral("12a4"), QStringLiteral("12a4"), QStringLiteral("请输入4位数字密码")},
        {QStringLiteral("1234"), QString(), QStringLiteral("请再次输入密码")},
        {QStringLiteral("1234"), QStringLiteral("1235"), QStringLiteral("两次输入的密码不一致")}};
    for (const Case &c : opens) {
        QString error;
        await(LockUtils::openLock(
            c.password, c.repeat, [&error](const QString &m) { error = m; }, [] {}));
        QCOMPARE(error, c.message);
        QVERIFY(SettingUtils::lockPassword().getValue().isEmpty());
    }
    setCode(QStringLiteral("1234"));
    const QString verifier = SettingUtils::lockPassword().getValue();
    QVERIFY(LockUtils::isVerifier(verifier));
    QVERIFY(!verifier.contains(QStringLiteral("1234")));
    // Two settings of one code give two salts.
    setCode(QStringLiteral("1234"));
    QVERIFY(SettingUtils::lockPassword().getValue() != verifier);

    await(SettingUtils::lockApplyCloseTime().setValue(t0));
    for (const auto &[typed, message] : QList<QPair<QString, QString>>{
             {QString(), QStringLiteral("请输入密码")}, {QStringLiteral("4321"), QStringLiteral("密码错误")}}) {
        QString error;
        await(LockUtils::closeLock(
            typed, [&error](const QString &m) { error = m; }, [] {}));
        QCOMPARE(error, message);
        QVERIFY(LockUtils::isOpenLock());
    }
    bool closed = false;
    await(LockUtils::closeLock(
        QStringLiteral("1234"), [](const QString &) {}, [&closed] { closed = true; }));
    QVERIFY(closed);
    QVERIFY(!LockUtils::isOpenLock());
    QCOMPARE(SettingUtils::lockApplyCloseTime().getValue(), t0);
}

void TestLockPage::codeFromKeysAndButtons()
{
    setCode(QStringLiteral("2580"));
    LockPageLogic *logic = openLock();
    QVERIFY(logic);
    QCOMPARE(m_window->navigator()->topRoute(), m_route.data());
    QCOMPARE(promptOf(m_window->window()), QStringLiteral("请输入密码"));

    // A wrong code from the main row: red prompt, dots emptied after the pause.
    QWidget *focus = m_window->window()->focusWidget() ? m_window->window()->focusWidget() : m_window->window();
    for (int key : {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4})
        typeKey(focus, key);
    QTRY_COMPARE(logic->error.value(), true);
    QTRY_COMPARE(promptOf(m_window->window()), QStringLiteral("密码错误"));
    QTRY_COMPARE(logic->typed.value(), QString());
    QVERIFY(lockOpen());

    // Backspace, Delete and Escape clear; the wrong flag goes with them.
    for (int key : {Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Escape}) {
        typeKey(focus, Qt::Key_9);
        QCOMPARE(logic->typed.value(), QStringLiteral("9"));
        typeKey(focus, key);
        QCOMPARE(logic->typed.value(), QString());
        QCOMPARE(logic->error.value(), false);
    }
    QVERIFY(lockOpen());

    // On-screen keys and the keypad count the same; "清除" clears.
    tap(m_window->window()->findChild<QWidget *>(QStringLiteral("lockKey7")));
    QCOMPARE(logic->typed.value(), QStringLiteral("7"));
    QWidget *clearKey = actionKey(m_window->window(), QStringLiteral("清除"));
    tap(clearKey);
    QCOMPARE(logic->typed.value(), QString());
    tap(m_window->window()->findChild<QWidget *>(QStringLiteral("lockKey2")));
    typeKey(focus, Qt::Key_5, Qt::KeypadModifier);
    tap(m_window->window()->findChild<QWidget *>(QStringLiteral("lockKey8")));
    QVERIFY(lockOpen());
    typeKey(focus, Qt::Key_0);
    QCOMPARE(logic->error.value(), false);
    QTRY_VERIFY(!lockOpen());
    QCOMPARE(m_window->navigator()->routes().size(), 1);
}

void TestLockPage::heldKeysAndOtherKeys()
{
    setCode(QStringLiteral("1111"));
    LockPageLogic *logic = openLock();
    QVERIFY(logic);
    auto *edit = qobject_cast<QLineEdit *>(m_window->navigator()->routes().first()->content());
    QVERIFY(edit);
    edit->setFocus();
    // A held key: one press, its repeats (press and release pairs marked as repeated), one release.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_1, {}, QStringLiteral("1"));
    QApplication::sendEvent(edit, &press);
    for (int i = 0; i < 5; ++i) {
        QKeyEvent rr(QEvent::KeyRelease, Qt::Key_1, {}, QStringLiteral("1"), true);
        QApplication::sendEvent(edit, &rr);
        QKeyEvent rp(QEvent::KeyPress, Qt::Key_1, {}, QStringLiteral("1"), true);
        QApplication::sendEvent(edit, &rp);
    }
    QCOMPARE(logic->typed.value(), QString());
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_1, {}, QStringLiteral("1"));
    QApplication::sendEvent(edit, &release);
    QCOMPARE(logic->typed.value(), QStringLiteral("1"));
    // The same release seen again (on its way through another receiver) is not a second key.
    QApplication::sendEvent(m_window->window(), &release);
    QCOMPARE(logic->typed.value(), QStringLiteral("1"));
    // Nothing of the digits reached the field below; letters are not the lock's.
    QCOMPARE(edit->text(), QString());
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, {}, QStringLiteral("a"));
    QVERIFY(!logic->keyboardHandler(edit, &letter));
    QCOMPARE(logic->typed.value(), QStringLiteral("1"));
    QVERIFY(lockOpen());
}

void TestLockPage::keysRightAfterAWrongCodeAreKept()
{
    setCode(QStringLiteral("2580"));
    LockPageLogic *logic = openLock();
    QVERIFY(logic);
    // The connections end with this test, whatever ends it.
    QObject scope;
    // One more digit at the very moment the wrong code is shown, so its emptying is certainly still to come
    // however late the next turn of the event loop is.
    bool typedOn = false;
    connect(&logic->error, &ObservableBase::changed, &scope, [logic, &typedOn] {
        if (typedOn || !logic->error.value())
            return;
        typedOn = true;
        logic->pressKey(9);
    });
    // The writer starts again once the dots are empty; the last digit comes well after any emptying that could
    // still be pending.
    bool started = false;
    connect(&logic->typed, &ObservableBase::changed, &scope, [logic, &typedOn, &started] {
        if (!typedOn || started || !logic->typed.value().isEmpty())
            return;
        started = true;
        for (int d : {2, 5, 8})
            logic->pressKey(d);
        QTimer::singleShot(LockPageLogic::checkDelayMs * 2, logic, [logic] { logic->pressKey(0); });
    });
    for (int d : {1, 1, 1, 1})
        logic->pressKey(d);
    QTRY_VERIFY(typedOn);
    QTRY_VERIFY(started);
    QTRY_VERIFY(!lockOpen());
}

void TestLockPage::codeIsCheckedOffTheWindowThread()
{
    setCode(QStringLiteral("2580"));
    LockPageLogic *logic = openLock();
    QVERIFY(logic);
    // Every thread of the worker pool is held until the test has looked, so the check waits for one.
    QThreadPool *pool = QThreadPool::globalInstance();
    const int threads = pool->maxThreadCount();
    QSemaphore held;
    QSemaphore gate;
    QSemaphore left;
    for (int i = 0; i < threads; ++i) {
        pool->start([&held, &gate, &left] {
            held.release();
            gate.acquire();
            left.release();
        });
    }
    bool holding = true;
    const auto letGo = [&] {
        if (std::exchange(holding, false)) {
            gate.release(threads);
            left.acquire(threads);
        }
    };
    const auto guard = qScopeGuard(letGo);
    QTRY_COMPARE(held.available(), threads);

    for (int d : {2, 5, 8, 0})
        logic->pressKey(d);
    // The window thread is already free again: the code is being checked and the lock stays meanwhile.
    QVERIFY(logic->isChecking());
    QVERIFY(lockOpen());
    logic->pressKey(1);
    QCOMPARE(logic->typed.value(), QStringLiteral("2580"));
    letGo();
    QTRY_VERIFY(!lockOpen());
}

void TestLockPage::requestTimesAtTheLimits_data()
{
    constexpr qint64 lowest = std::numeric_limits<qint64>::min();
    constexpr qint64 highest = std::numeric_limits<qint64>::max();
    QTest::addColumn<qint64>("requestTime");
    QTest::addColumn<qint64>("now");
    QTest::addColumn<qint64>("remaining");
    QTest::newRow("just made") << t0 << t0 << LockUtils::applyCloseMs;
    QTest::newRow("a second ago") << t0 - 1000 << t0 << LockUtils::applyCloseMs - 1000;
    QTest::newRow("the start of time") << lowest << t0 << lowest;
    QTest::newRow("the start of time, before 1970") << lowest << qint64(-5) << lowest + 5 + LockUtils::applyCloseMs;
    QTest::newRow("the end of time") << highest << t0 << LockUtils::applyCloseMs;
    QTest::newRow("the end of time, before 1970") << highest << qint64(-5) << LockUtils::applyCloseMs;
    QTest::newRow("now at the end of time") << t0 << highest << LockUtils::applyCloseMs - (highest - t0);
}

void TestLockPage::requestTimesAtTheLimits()
{
    QFETCH(qint64, requestTime);
    QFETCH(qint64, now);
    QFETCH(qint64, remaining);
    QCOMPARE(LockUtils::remainingMs(requestTime, now), remaining);
    // What the lock screen says: lifted, or the time left of at most a day.
    setCode(QStringLiteral("1234"));
    await(SettingUtils::lockApplyCloseTime().setValue(requestTime));
    TimeUtils::setFixedNow(now);
    QVERIFY(openLock());
    const QString expected = remaining < LockUtils::elapsedBelowMs ? QStringLiteral("lockLiftedDialog")
                                                                   : QStringLiteral("lockApplyingDialog");
    QTRY_VERIFY(m_window->window()->findChild<QWidget *>(expected));
}

void TestLockPage::forgottenCodeBeforeAndAfterADay()
{
    setCode(QStringLiteral("1234"));
    LockPageLogic *logic = openLock();
    QVERIFY(logic);
    QWidget *forget = actionKey(m_window->window(), QStringLiteral("忘记密码"));
    tap(forget);
    QTRY_VERIFY(button(m_window->window(), QStringLiteral("申请解除密码")));
    tap(button(m_window->window(), QStringLiteral("申请解除密码")));
    QTRY_COMPARE(SettingUtils::lockApplyCloseTime().getValue(), t0);
    QTRY_VERIFY(m_window->window()->findChild<QWidget *>(QStringLiteral("lockApplyingDialog")));
    tap(button(m_window->window(), QStringLiteral("好的")));
    QTRY_VERIFY(!m_window->window()->findChild<QWidget *>(QStringLiteral("lockApplyingDialog")));
    QCOMPARE(m_window->navigator()->topRoute(), m_route.data());
    m_window.reset();
    TestWindow::settle();

    struct Case
    {
        qint64 after;
        QString expect;
    };
    const QList<Case> cases{{1000, QStringLiteral("密码将在23小时59分59秒后")},
        {LockUtils::applyCloseMs - 1000, QStringLiteral("密码将在1秒后")}};
    for (const Case &c : cases) {
        TimeUtils::setFixedNow(t0 + c.after);
        QVERIFY(openLock());
        // A lock screen opened while a request is pending shows the time left at once.
        QTRY_VERIFY(m_window->window()->findChild<QWidget *>(QStringLiteral("lockApplyingDialog")));
        const auto *dialog = m_window->window()->findChild<OvMessageDialog *>(QStringLiteral("lockApplyingDialog"));
        const QString message = dialog ? dialog->message() : QString();
        QVERIFY2(message.contains(c.expect), qPrintable(message));
        m_window.reset();
        TestWindow::settle();
    }

    // A day and a second later: lifted; "进入应用" removes code and request and uncovers the window.
    TimeUtils::setFixedNow(t0 + LockUtils::applyCloseMs + 1000);
    QVERIFY(openLock());
    QTRY_VERIFY(button(m_window->window(), QStringLiteral("进入应用")));
    QVERIFY(m_window->window()->findChild<QWidget *>(QStringLiteral("lockLiftedDialog")));
    tap(button(m_window->window(), QStringLiteral("进入应用")));
    QTRY_VERIFY(!lockOpen());
    QCOMPARE(m_window->navigator()->routes().size(), 1);
    QTRY_COMPARE(SettingUtils::lockApplyCloseTime().getValue(), -1);
    QTRY_VERIFY(!LockUtils::isOpenLock());
}

void TestLockPage::rightCodeWithdrawsTheRequest()
{
    setCode(QStringLiteral("1234"));
    await(SettingUtils::lockApplyCloseTime().setValue(t0 - 5000));
    LockPageLogic *logic = openLock();
    QVERIFY(logic);
    QTRY_VERIFY(button(m_window->window(), QStringLiteral("好的")));
    // Keys belong to the dialog above the lock while it stands.
    typeKey(m_window->window(), Qt::Key_1);
    QCOMPARE(logic->typed.value(), QString());
    tap(button(m_window->window(), QStringLiteral("好的")));
    QTRY_COMPARE(m_window->navigator()->topRoute(), m_route.data());
    for (int d : {1, 2, 3, 4})
        logic->pressKey(d);
    QTRY_COMPARE(SettingUtils::lockApplyCloseTime().getValue(), -1);
    QTRY_VERIFY(!lockOpen());
    QVERIFY(LockUtils::isOpenLock());
}

void TestLockPage::rightCodeAndEnterCloseTheLockOnce()
{
    setCode(QStringLiteral("1234"));
    await(SettingUtils::lockApplyCloseTime().setValue(t0 - LockUtils::applyCloseMs - 5000));
    LockPageLogic *logic = openLock();
    QVERIFY(logic);
    QTRY_VERIFY(button(m_window->window(), QStringLiteral("进入应用")));
    // The right code goes in (from the on-screen keys, as the dialog holds the keyboard), then "进入应用" is
    // pressed while the screen waits to close.
    for (int d : {1, 2, 3, 4})
        logic->pressKey(d);
    int lockRemovals = 0;
    OvRoute *const lockRoute = m_route;
    connect(m_window->navigator(), &OvNavigator::routeRemoved, this,
        [&lockRemovals, lockRoute](OvRoute *route) { lockRemovals += route == lockRoute ? 1 : 0; });
    const QPointer<LockPageLogic> alive(logic);
    tap(button(m_window->window(), QStringLiteral("进入应用")));
    QTRY_VERIFY(!lockOpen());
    // The logic goes with the screen, and its pending close with it: nothing else is closed later.
    QTRY_VERIFY(!alive);
    TestWindow::settle();
    QCOMPARE(m_window->navigator()->routes().size(), 1);
    QCOMPARE(lockRemovals, 1);
}

void TestLockPage::layersOpenedLaterStayUnderTheLock()
{
    setCode(QStringLiteral("1234"));
    // A pop-up menu open below when the lock comes is closed by it.
    m_window = std::make_unique<TestWindow>(QSize(800, 700));
    m_window->navigator()->pushPage(new QLineEdit);
    TestWindow::settle();
    PopupUtils::show(m_window->navigator()->topRoute(), QPoint(20, 20), new QLabel(QStringLiteral("菜单")));
    QVERIFY(PopupUtils::isShowing());
    m_route = LockPage::start();
    TestWindow::settle();
    QVERIFY(!PopupUtils::isShowing());
    auto *page = m_window->window()->findChild<LockPage *>();
    LockPageLogic *logic = page ? page->logic() : nullptr;
    QVERIFY(logic);
    OvNavigator *nav = m_window->navigator();
    // A notice and a page opened by the program after the lock: both go under it, hidden.
    auto *notice = new QLabel(QStringLiteral("通知"));
    QPointer<OvRoute> noticeRoute = DialogUtils::pushCenterDialog(notice);
    QPointer<OvRoute> pageRoute = nav->pushPage(new QLabel(QStringLiteral("页面")));
    TestWindow::settle();
    QCOMPARE(nav->topRoute(), m_route.data());
    QVERIFY(m_route->isVisible());
    QVERIFY(!noticeRoute->isVisible());
    QVERIFY(!pageRoute->isVisible());
    // What the window shows (and what a click meets) is the lock.
    QWidget *hit = m_window->window()->childAt(m_window->window()->rect().center());
    QVERIFY(hit && m_route->isAncestorOf(hit));
    KitTest::grab(m_window->window(), QStringLiteral("lock_page"), QStringLiteral("lock_over_later_layers"));
    // Escape is the lock's (it clears), never a back for the notice beneath.
    typeKey(m_window->window(), Qt::Key_5);
    typeKey(m_window->window(), Qt::Key_Escape);
    QCOMPARE(logic->typed.value(), QString());
    QVERIFY(noticeRoute && !noticeRoute->isRemoved());

    // The lock's own dialog stands above it; a notice opened meanwhile still goes under the lock.
    tap(actionKey(m_window->window(), QStringLiteral("忘记密码")));
    QTRY_VERIFY(button(m_window->window(), QStringLiteral("申请解除密码")));
    QPointer<OvRoute> forgetRoute = nav->topRoute();
    QVERIFY(forgetRoute != m_route);
    QPointer<OvRoute> lateRoute = DialogUtils::pushCenterDialog(new QLabel(QStringLiteral("稍后")));
    TestWindow::settle();
    QCOMPARE(nav->topRoute(), forgetRoute.data());
    QVERIFY(forgetRoute->isVisible());
    QVERIFY(!lateRoute->isVisible());
    const QList<OvRoute *> order = nav->routes();
    QVERIFY(order.indexOf(lateRoute) < order.indexOf(m_route));
    QVERIFY(order.indexOf(m_route) < order.indexOf(forgetRoute));

    // "取消" closes the lock's dialog by name; the right code closes the lock alone and uncovers the rest.
    tap(button(m_window->window(), QStringLiteral("取消")));
    QTRY_VERIFY(!forgetRoute);
    QCOMPARE(nav->topRoute(), m_route.data());
    for (int d : {1, 2, 3, 4})
        logic->pressKey(d);
    QTRY_VERIFY(!lockOpen());
    QVERIFY(noticeRoute && !noticeRoute->isRemoved());
    QVERIFY(pageRoute && !pageRoute->isRemoved());
    QVERIFY(lateRoute && !lateRoute->isRemoved());
    QCOMPARE(nav->topRoute(), lateRoute.data());
    QTRY_VERIFY(lateRoute->isVisible());
}

void TestLockPage::screenshots()
{
    setCode(QStringLiteral("1234"));
    for (const bool dark : {false, true}) {
        await(SettingUtils::themeMode().setValue(dark ? ThemeMode::Dark : ThemeMode::Light));
        LockPageLogic *logic = openLock();
        QVERIFY(logic);
        logic->pressKey(1);
        logic->pressKey(2);
        TestWindow::settle();
        KitTest::grab(m_window->window(), QStringLiteral("lock_page"),
            dark ? QStringLiteral("lock_page_dark") : QStringLiteral("lock_page_light"));
        m_window.reset();
        TestWindow::settle();
    }
    await(SettingUtils::themeMode().setValue(ThemeMode::Light));
}

QTEST_MAIN(TestLockPage)
#include "test_lock_page.moc"

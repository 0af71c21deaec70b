/*
 * Runs the sign-in by text-message code or through a web page, and the countdown between two code
 * requests. A sign-in passes from login() through the input checks and the question about offline
 * works to the phone request or the browser; both ways meet in finish(), which hands a usable
 * account to onLoginSuccess(). The dialog can close during any wait, so the coroutines hold the
 * logic and its route weakly and copy what they need beforehand. Separate flags keep a second
 * sign-in or code request from starting while one is under way.
 */
#include "pages/login_page/login_page_logic.h"

#include "core/helper/book_helper.h"
#include "core/http/api.h"
#include "core/sync/sync_utils.h"
#include "core/user/user.h"
#include "core/user/user_utils.h"
#include "core/utils/string_utils.h"
#include "core/utils/task_utils.h"
#include "core/utils/time_utils.h"
#include "core/webview/ov_in_app_browser.h"
#include "core/webview/qq_utils.h"
#include "core/webview/wx_utils.h"
#include "widgets/ov_dialog/ov_confirm_dialog.h"
#include "widgets/ov_dialog/ov_loading_dialog.h"
#include "widgets/ov_navigator/ov_navigator.h"
#include "widgets/ov_navigator/ov_route.h"
#include "widgets/ov_text_field/ov_text_editing_controller.h"
#include "widgets/ov_toast/toast_utils.h"

namespace {

QString webLoginFailure()
{
    return QStringLiteral("无法打开登录页面");
}

// Clears the busy flag of a sign-in however its task ends, unless the logic is gone.
class BusyScope final
{
public:
    // The flag must be a member of the given logic, as the destructor takes the life of the logic
    // as proof that the flag still exists.
    BusyScope(QPointer<LoginPageLogic> logic, bool &flag)
        : m_logic(std::move(logic))
        , m_flag(&flag)
    {
        *m_flag = true;
    }
    ~BusyScope()
    {
        if (m_logic)
            *m_flag = false;
    }
    // A copy would clear the flag when it is destroyed, while the task that set it may still be
    // running.
    BusyScope(const BusyScope &) = delete;
    BusyScope &operator=(const BusyScope &) = delete;

private:
    QPointer<LoginPageLogic> m_logic;
    bool *m_flag;
};

// The number's own checks, shared by the code request and the phone sign-in; the toast when it fails.
bool checkPhone(const QString &phone)
{
    // Tested first so that a missing number gets its own message instead of the one about a wrong
    // format.
    if (StringUtils::isEmpty(phone)) {
        ToastUtils::show(QStringLiteral("手机号不能为空"));
        return false;
    }
    if (!StringUtils::isPhone(phone)) {
        ToastUtils::show(QStringLiteral("手机号格式有误"));
        return false;
    }
    return true;
}

} // namespace

LoginPageLogic::LoginPageLogic(QObject *parent)
    : QObject(parent)
    , m_phone(new OvTextEditingController(QString(), this))
    , m_code(new OvTextEditingController(QString(), this))
{
    // A precise timer: a tick that came early would read the same whole second twice.
    m_countdownTimer.setTimerType(Qt::PreciseTimer);
    m_countdownTimer.setInterval(1000);
    connect(&m_countdownTimer, &QTimer::timeout, this, &LoginPageLogic::tick);
}

LoginPageLogic::~LoginPageLogic() = default;

void LoginPageLogic::setRoute(OvRoute *route)
{
    m_route = route;
}

void LoginPageLogic::onTapLoginButton(LoginType type)
{
    // The tick is required for every method, before the phone form opens or a web sign-in starts.
    if (!agreementTicked.value()) {
        ToastUtils::show(QStringLiteral("请先勾选阅读并同意隐私政策后再登录"));
        return;
    }
    if (type == LoginType::Phone) {
        phoneFormShown.set(true);
        return;
    }
    TaskUtils::fireAndForget(login(type), QStringLiteral("sign-in"));
}

QCoro::Task<> LoginPageLogic::login(LoginType type)
{
    // Hands over a weak pointer, so the coroutine can tell after a wait whether the logic still
    // exists; a bare this could not show it.
    return loginIn(QPointer<LoginPageLogic>(this), type);
}

QCoro::Task<> LoginPageLogic::loginIn(QPointer<LoginPageLogic> self, LoginType type)
{
    if (!self || self->m_busy)
        co_return;
    if (type == LoginType::Phone) {
        if (!checkPhone(self->m_phone->text()))
            co_return;
        if (StringUtils::isEmpty(self->m_code->text())) {
            ToastUtils::show(QStringLiteral("短信验证码不能为空"));
            co_return;
        }
    }
    // Set only after the checks, so refused input leaves the logic free for another try. Nothing
    // suspends between the busy test and here, so two sign-ins can't both get past it.
    const BusyScope busy(self, self->m_busy);
    const QList<Book> books = co_await BookHelper::queryAll();
    if (!self)
        co_return;
    if (!books.isEmpty()) {
        auto *dialog = new OvConfirmDialog(QStringLiteral("温馨提示"),
            QStringLiteral("检测到您当前存在离线作品，登录后这些作品将会绑定至您登录的账号上，请知悉！"),
            [](OvConfirmDialog *d) { d->close(true); }, {QStringLiteral("仍然登录"), false, false});
        dialog->setObjectName(QStringLiteral("loginOfflineBooksDialog"));
        const bool goOn = (co_await dialog->show()).toBool();
        if (!self || !goOn)
            co_return;
    }
    // Awaited, so the busy flag covers the whole phone request. For a web sign-in it is released
    // once the browser has been opened, before any code arrives.
    co_await afterCheckOfflineBooks(self, type);
}

QCoro::Task<> LoginPageLogic::afterCheckOfflineBooks(QPointer<LoginPageLogic> self, LoginType type)
{
    switch (type) {
    case LoginType::Phone: {
        // The caller has just tested self, so it is valid here. Number, code and route are copied
        // now because the logic may be gone when the request returns.
        const QString phone = self->m_phone->text();
        const QString code = self->m_code->text();
        const QPointer<OvRoute> route = self->m_route;
        Result<QJsonObject> result;
        {
            OvLoadingDialog loading({QStringLiteral("登录中…")});
            loading.show();
            result = co_await Api::loginByPhone(phone, code);
            // The loading dialog is taken down before finish() shows a message or removes the
            // sign-in dialog.
            loading.dismiss();
        }
        co_await finish(route, std::move(result));
        co_return;
    }
    case LoginType::Qq:
    case LoginType::Wx:
        self->openWebLogin(type);
        co_return;
    case LoginType::Apple:
        // No control of the desktop window offers the platform's own account.
        co_return;
    }
}

void LoginPageLogic::openWebLogin(LoginType type)
{
    // One browser at a time: a second request replaces the first window.
    if (m_browser)
        m_browser->close();
    const QPointer<OvRoute> route = m_route;
    // Captures the route and not the logic, so a code from the browser can be exchanged even when
    // the logic no longer exists.
    auto onCode = [route, type](const QString &code) {
        TaskUtils::fireAndForget(exchangeWebCode(route, type, code), QStringLiteral("web sign-in"));
    };
    m_browser = type == LoginType::Qq ? QQUtils::login(onCode) : WxUtils::login(onCode);
    // A null browser is an immediate failure and leaves nothing to connect to.
    if (!m_browser) {
        ToastUtils::show(webLoginFailure());
        return;
    }
    // A browser that could not start or show the page may say so only later (a program that ends at once).
    connect(m_browser, &OvInAppBrowser::failed, this, [] { ToastUtils::show(webLoginFailure()); });
}

QCoro::Task<> LoginPageLogic::exchangeWebCode(QPointer<OvRoute> route, LoginType type, QString code)
{
    Result<QJsonObject> result;
    {
        OvLoadingDialog loading({QStringLiteral("登录中…")});
        loading.show();
        result = type == LoginType::Qq ? co_await Api::loginByQQWeb(code) : co_await Api::loginByWxWeb(code);
        loading.dismiss();
    }
    co_await finish(route, std::move(result));
}

QCoro::Task<> LoginPageLogic::finish(QPointer<OvRoute> route, Result<QJsonObject> result)
{
    const std::optional<User> user = result.isSuccess() ? User::fromMap(*result.data) : std::nullopt;
    // An account without a token is treated like a failed request.
    if (user && !user->token.isEmpty()) {
        co_await onLoginSuccess(route, *user);
        co_return;
    }
    // A success without a readable account is no sign-in: its message would read as one.
    ToastUtils::showLong(result.code == 0 ? QStringLiteral("登录失败，请稍后重试") : result.msg);
}

QCoro::Task<> LoginPageLogic::onLoginSuccess(QPointer<OvRoute> route, User user)
{
    const bool kept = co_await UserUtils::saveUserToLocal(std::move(user));
    // An account that could not be saved still counts as signed in for this run: the writer is
    // told, and the steps below go on.
    if (!kept)
        ToastUtils::showLong(QStringLiteral("系统钥匙串不可用，登录状态仅在本次运行中保留"));
    // Only the sign-in dialog itself: when the writer closed it meanwhile, nothing else is closed.
    if (route && !route->isRemoved() && route->navigator())
        route->navigator()->removeRoute(route);
    // Not waited for, so the sign-in task ends without the duration of the sync.
    TaskUtils::fireAndForget(SyncUtils::loginSuccessSync(), QStringLiteral("first sync after sign-in"));
}

QCoro::Task<> LoginPageLogic::sendSmsCaptcha()
{
    return sendIn(QPointer<LoginPageLogic>(this));
}

QCoro::Task<> LoginPageLogic::sendIn(QPointer<LoginPageLogic> self)
{
    // Two guards for two phases: m_sending covers the request in flight, and the countdown covers
    // the time after a code was sent.
    if (!self || self->isCountingDown() || self->m_sending)
        co_return;
    const QString phone = self->m_phone->text();
    if (!checkPhone(phone))
        co_return;
    Result<QJsonValue> result;
    {
        // The inner scope ends the sending state as soon as the answer is in, before any message
        // is shown.
        const BusyScope sending(self, self->m_sending);
        result = co_await Api::sendSmsCaptcha(phone);
    }
    if (!self)
        co_return;
    // Code 0 without data also counts as a failure. It gets a fixed text, since the server's
    // message would then speak of success.
    if (result.code != 0 || !result.data) {
        ToastUtils::show(result.code == 0 ? QStringLiteral("验证码发送失败，请稍后重试") : result.msg);
        co_return;
    }
    ToastUtils::show(QStringLiteral("验证码发送成功，请注意查收"));
    // Started only after a success, so a failed request can be repeated at once.
    self->startCountdown();
}

void LoginPageLogic::startCountdown()
{
    // The time is stored because tick() works out the rest from the clock instead of counting
    // ticks: a late or skipped tick can't stretch the wait.
    m_codeSentAt = TimeUtils::now();
    countdown.set(countdownSeconds);
    m_countdownTimer.start();
}

void LoginPageLogic::tick()
{
    // Whole seconds on the program's clock since the code was sent; a clock set back counts as no time.
    const qint64 elapsed = qMax<qint64>(0, (TimeUtils::now() - m_codeSentAt) / 1000);
    if (elapsed >= countdownSeconds) {
        cancelCountdown();
        return;
    }
    // For a code sent at 5000 and a tick at 8200 the elapsed time is 3200 / 1000 = 3 whole
    // seconds, so 3 less than the full count is shown. The value is at least 1 here, as the end
    // was handled above.
    countdown.set(int(countdownSeconds - elapsed));
}

void LoginPageLogic::cancelCountdown()
{
    // Harmless when no countdown runs. The 0 set next makes the label offer a new code and lets
    // sendIn() pass its first test again.
    m_countdownTimer.stop();
    countdown.set(0);
}

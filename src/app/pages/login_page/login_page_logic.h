#pragma once

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <qcoro/qcorotask.h>

#include "core/enums/login_type.h"
#include "core/http/result.h"
#include "core/utils/observable.h"

class OvInAppBrowser;
class OvRoute;
class OvTextEditingController;
struct User;

// The state and steps of the sign-in dialog. Owned by its page, so it goes with the dialog: the countdown timer
// stops with it, and steps that were waiting on the server when the dialog closed end without touching it. A
// sign-in the server has already granted is still stored and synchronised after the dialog closed (the writer
// agreed in the browser or dismissed the loading dialog meanwhile). GUI thread.
class LoginPageLogic final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LoginPageLogic)

public:
    static constexpr int phoneLength = 11;
    static constexpr int codeLength = 6;
    static constexpr int countdownSeconds = 60;

    explicit LoginPageLogic(QObject *parent = nullptr);
    ~LoginPageLogic() override;

    OvTextEditingController *phone() const { return m_phone; }
    OvTextEditingController *code() const { return m_code; }

    Observable<bool> phoneFormShown{false};
    Observable<bool> agreementTicked{false};
    // Seconds to wait before another code may be asked for; 0 when one may be asked for now.
    Observable<int> countdown{0};

    // The dialog's layer, closed by name after a sign-in.
    void setRoute(OvRoute *route);
    OvRoute *route() const { return m_route; }
    bool isCountingDown() const { return m_countdownTimer.isActive(); }
    // A sign-in is on its way (checks, the offline-books question, the server call).
    bool isBusy() const { return m_busy; }

    // Nothing to check on this platform: the outside services' apps are not used.
    void checkInstall() { }
    // A method button: needs the agreement ticked; phone shows the form, QQ and WeChat go straight on.
    void onTapLoginButton(LoginType type);
    QCoro::Task<> login(LoginType type);
    QCoro::Task<> sendSmsCaptcha();
    void cancelCountdown();

private:
    static QCoro::Task<> loginIn(QPointer<LoginPageLogic> self, LoginType type);
    static QCoro::Task<> afterCheckOfflineBooks(QPointer<LoginPageLogic> self, LoginType type);
    static QCoro::Task<> sendIn(QPointer<LoginPageLogic> self);
    // The server's answer to a sign-in call: stores the account or shows why not.
    static QCoro::Task<> finish(QPointer<OvRoute> route, Result<QJsonObject> result);
    static QCoro::Task<> exchangeWebCode(QPointer<OvRoute> route, LoginType type, QString code);
    static QCoro::Task<> onLoginSuccess(QPointer<OvRoute> route, User user);

    void openWebLogin(LoginType type);
    void startCountdown();
    void tick();

    OvTextEditingController *m_phone;
    OvTextEditingController *m_code;
    QTimer m_countdownTimer;
    qint64 m_codeSentAt = 0;
    QPointer<OvRoute> m_route;
    QPointer<OvInAppBrowser> m_browser;
    bool m_busy = false;
    bool m_sending = false;
};

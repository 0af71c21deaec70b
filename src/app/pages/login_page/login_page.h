#pragma once

#include <QPointer>

#include "widgets/ov_view/ov_stateful_view.h"

class LoginPageLogic;
class OvRoute;

// The sign-in dialog's content: the logo, the method buttons (QQ, WeChat, phone) or the phone form, and the
// agreement tick with its two policy links. Rebuilt, region by region, when the logic's observables change.
class LoginPage final : public OvStatefulView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LoginPage)

public:
    static constexpr int dialogWidth = 300;
    static constexpr int boxHeight = 550;
    static constexpr QRgb accent = 0xFF1BB28B;

    explicit LoginPage(QWidget *parent = nullptr);

    LoginPageLogic *logic() const { return m_logic; }

    // Opens a new sign-in dialog in the middle of the window; only its close icon closes it. Returns its layer;
    // null without a window.
    static OvRoute *start();

protected:
    QWidget *onBuild() override;
    void onInit() override;
    void onDispose() override;

private:
    QWidget *buildMethods();
    QWidget *buildPhoneForm();
    QWidget *buildAgreement();

    LoginPageLogic *m_logic;
    // The fields of the form on show; a rebuild replaces them.
    QPointer<QWidget> m_phoneField;
    QPointer<QWidget> m_codeField;
};

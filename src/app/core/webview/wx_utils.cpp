/*
 * Builds the WeChat QR-code sign-in address from the stored settings and lets ThirdLoginBrowser
 * open it and wait for the code.
 */
#include "core/webview/wx_utils.h"

#include "core/webview/web_login_config.h"

QUrl WxUtils::qrConnectUrl(const QString &state)
{
    const QString redirect = WebLoginConfig::redirectPage().toString(QUrl::FullyEncoded);
    // The state must stand before the "#": what follows is the fragment, where
    // ThirdLoginBrowser::open() would not find it as a query parameter.
    return QUrl(WebLoginConfig::wxHost() + QStringLiteral("/connect/qrconnect?appid=") + WebLoginConfig::wxAppId()
            + QStringLiteral("&redirect_uri=") + redirect
            + QStringLiteral("&response_type=code&scope=snsapi_login&state=") + state
            + QStringLiteral("&connect_redirect=1#wechat_redirect"),
        QUrl::StrictMode);
}

OvInAppBrowser *WxUtils::login(ThirdLoginBrowser::OnCode onCode)
{
    return ThirdLoginBrowser::open(qrConnectUrl(ThirdLoginBrowser::newState()), std::move(onCode));
}

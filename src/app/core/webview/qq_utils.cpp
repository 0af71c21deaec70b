/*
 * Builds the QQ authorisation address from the stored settings and hands it to ThirdLoginBrowser,
 * which reads the new state back out of that address to check the answer.
 */
#include "core/webview/qq_utils.h"

#include "core/webview/web_login_config.h"

QUrl QQUtils::authorizeUrl(const QString &state)
{
    const QString redirect = WebLoginConfig::redirectPage().toString(QUrl::FullyEncoded);
    // Strict parsing gives an invalid URL instead of a repaired one when a stored part is
    // malformed.
    return QUrl(WebLoginConfig::qqHost() + QStringLiteral("/oauth2.0/authorize?response_type=code&client_id=")
            + WebLoginConfig::qqClientId() + QStringLiteral("&redirect_uri=") + redirect + QStringLiteral("&state=")
            + state,
        QUrl::StrictMode);
}

OvInAppBrowser *QQUtils::login(ThirdLoginBrowser::OnCode onCode)
{
    return ThirdLoginBrowser::open(authorizeUrl(ThirdLoginBrowser::newState()), std::move(onCode));
}

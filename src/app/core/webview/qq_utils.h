#pragma once

#include <QString>
#include <QUrl>

#include "core/webview/third_login_browser.h"

// The web sign-in with a QQ account: the service's OAuth 2.0 authorisation page in an in-app browser.
class QQUtils final
{
public:
    // The authorisation page's address with the given state.
    static QUrl authorizeUrl(const QString &state);
    // Opens the page with a fresh state; onCode gets the authorisation code once the writer has agreed there.
    // Null when no browser could be opened.
    static OvInAppBrowser *login(ThirdLoginBrowser::OnCode onCode);

private:
    QQUtils() = delete;
};

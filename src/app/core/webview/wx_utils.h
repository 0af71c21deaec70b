#pragma once

#include <QString>
#include <QUrl>

#include "core/webview/third_login_browser.h"

// The web sign-in with a WeChat account: the service's QR-code sign-in page in an in-app browser.
class WxUtils final
{
public:
    // The sign-in page's address with the given state.
    static QUrl qrConnectUrl(const QString &state);
    // Opens the page with a fresh state; onCode gets the authorisation code once the writer has agreed there.
    // Null when no browser could be opened.
    static OvInAppBrowser *login(ThirdLoginBrowser::OnCode onCode);

private:
    WxUtils() = delete;
};

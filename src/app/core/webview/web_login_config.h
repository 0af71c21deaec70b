#pragma once

#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

// Where the web sign-in goes: the two services' authorisation endpoints, the program's identifiers there, and the
// redirect page on our website they send the browser back to. Each value is a preference with a default, so a
// test can point the endpoints at a server of its own.
class WebLoginConfig final
{
public:
    static constexpr const char *wxHostKey = "wxWebLoginHost";
    static constexpr const char *qqHostKey = "qqWebLoginHost";
    static constexpr const char *wxAppIdKey = "wxWebLoginAppId";
    static constexpr const char *qqClientIdKey = "qqWebLoginClientId";
    static constexpr const char *defaultWxHost = "https://open.weixin.qq.com";
    static constexpr const char *defaultQqHost = "https://graph.qq.com";
    static constexpr const char *defaultWxAppId = "wx7d2c1f0a9b3e5486";
    static constexpr const char *defaultQqClientId = "102064817";
    static constexpr const char *redirectPath = "/page/thirdLogin.html";

    // Scheme and host (and port) of each endpoint, without a trailing slash.
    static QString wxHost();
    static QString qqHost();
    static QString wxAppId();
    static QString qqClientId();
    // The website's address followed by the redirect page's path.
    static QUrl redirectPage();

    static QCoro::Task<> setHosts(QString wxHost, QString qqHost);

private:
    WebLoginConfig() = delete;
};

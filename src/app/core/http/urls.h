#pragma once

#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

// The addresses the program talks to. The server and the website are settings so a test can point them at a
// server of its own; the server must be https, except on a loopback address.
class Urls final
{
public:
    static constexpr const char *serverKey = "serverBaseUrl";
    static constexpr const char *websiteKey = "websiteUrl";
    static constexpr const char *defaultServer = "https://api.plumeo.app";
    static constexpr const char *defaultWebsite = "https://www.plumeo.app";

    // The configured server, or an empty address when the setting holds one we refuse to talk to.
    static QUrl serverBase();
    static QCoro::Task<> setServerBase(QUrl base);
    // The server's address of one call: the base, "/plumeo/app/" and the path. Empty when the base is refused.
    static QUrl api(const QString &path);

    static QUrl website();
    static QCoro::Task<> setWebsite(QUrl site);
    // The page with the desktop version history.
    static QUrl versionInfo();

    // https anywhere, plain http only to a loopback address.
    static bool isSecureOrLoopback(const QUrl &url);
    static bool isLoopback(const QUrl &url);
    static bool sameOrigin(const QUrl &a, const QUrl &b);

private:
    Urls() = delete;
};

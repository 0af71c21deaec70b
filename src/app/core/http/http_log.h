#pragma once

#include <QLoggingCategory>

class QNetworkRequest;
class QUrl;

Q_DECLARE_LOGGING_CATEGORY(lcHttp)

// The request and answer log of diagnostic builds. It writes addresses, methods, time-outs, status codes and
// headers, never a body; it sees a request before the token is put on it.
class HttpLog final
{
public:
    static bool enabled();
    // Tests and diagnostic runs switch it on; a release build starts with it off.
    static void setEnabled(bool enabled);

    // The address as it may appear in any log: no user info, no query.
    static QString safeAddress(const QUrl &url);

private:
    HttpLog() = delete;
};

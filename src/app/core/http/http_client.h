#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QByteArray>
#include <QNetworkRequest>

#include "core/http/http_error.h"
#include "core/http/reply_guard.h"

class QHttpMultiPart;
class QNetworkAccessManager;
class QNetworkReply;

// The client of one request. Each has its own network access manager, so no connection, cookie or failure
// carries over to the next request. Before a request leaves, the logging step writes it (diagnostic builds),
// then the header step puts the content type, the user agent and, for the server's own origin, the token on it.
class HttpClient final
{
    Q_DISABLE_COPY_MOVE(HttpClient)

public:
    enum class Credentials
    {
        // The token goes to the configured server's origin and nowhere else.
        ServerOrigin,
        // No token at all (the update download).
        None,
    };

    explicit HttpClient(Credentials credentials = Credentials::ServerOrigin);
    ~HttpClient();

    // The replies belong to the client; read them before the client goes.
    QNetworkReply *post(QNetworkRequest request, const QByteArray &body, TransferLimits limits);
    // The reply takes the form over.
    QNetworkReply *post(QNetworkRequest request, QHttpMultiPart *form, TransferLimits limits);
    QNetworkReply *get(QNetworkRequest request, TransferLimits limits);

    // Why a finished reply failed, or nothing when it brought an answer with a status of 200 to 299.
    static std::optional<HttpError> failureOf(const QNetworkReply *reply);

    // Where the token comes from: the signed-in user's, read when each request leaves. Empty when signed out.
    static void setTokenProvider(std::function<QString()> provider);
    static QString currentToken();
    // "QtNetwork plumeo_for_<platform>_v<version>".
    static QByteArray userAgent();

private:
    QNetworkRequest prepare(QNetworkRequest request, const char *method, TransferLimits limits, bool json) const;
    QNetworkReply *guard(QNetworkReply *reply, TransferLimits limits, bool hasBody) const;

    Credentials m_credentials;
    std::unique_ptr<QNetworkAccessManager, void (*)(QNetworkAccessManager *)> m_manager;
};

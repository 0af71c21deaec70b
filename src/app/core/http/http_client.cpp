/*
 * Sends requests through a network access manager owned by the client. Each post or get passes
 * through prepare, which logs the request and sets its headers, and then through guard, which ties
 * a ReplyGuard with the limits to the reply. Once the reply has finished, failureOf combines the
 * guard's finding, the network error and the HTTP status into one HttpError or nothing. The token
 * comes from a provider shared by all clients, which has to be set before the first request that
 * needs a token.
 */
#include "core/http/http_client.h"

#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include "core/config/app_utils.h"
#include "core/config/device_utils.h"
#include "core/http/http_log.h"
#include "core/http/urls.h"

namespace {

// A function-local static is built on first use, so the provider can be set at any point of
// start-up. There is no lock around replacing it.
std::function<QString()> &tokenProvider()
{
    static std::function<QString()> s_provider;
    return s_provider;
}

// Replies are children of the manager, so they too live on until the event loop carries out the
// deletion.
void deleteLaterManager(QNetworkAccessManager *manager)
{
    // A reply may be finishing its own signal when the request's task lets go of the client.
    if (manager)
        manager->deleteLater();
}

void logRequest(const QNetworkRequest &request, const char *method, TransferLimits limits)
{
    QStringList headers;
    for (const QByteArray &name : request.rawHeaderList())
        headers << QString::fromLatin1(name) + QStringLiteral(": ") + QString::fromLatin1(request.rawHeader(name));
    qCDebug(lcHttp).noquote() << "request" << method << request.url().toDisplayString(QUrl::RemoveUserInfo)
                              << "send timeout" << limits.send.count() << "ms, receive timeout"
                              << limits.receive.count() << "ms, headers" << headers.join(QStringLiteral("; "));
}

// Connection-level failures: refused, lost, host not found, proxy trouble.
bool isSocketFailure(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    // Qt's own connection time-out. Limits enforced by ReplyGuard are reported through its
    // failure() instead.
    case QNetworkReply::TimeoutError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::UnknownProxyError:
        return true;
    // Errors that stand for an HTTP status, a cancelled request or a failed TLS handshake are left
    // to the later checks in failureOf.
    default:
        return false;
    }
}

} // namespace

HttpClient::HttpClient(Credentials credentials)
    : m_credentials(credentials)
    , m_manager(new QNetworkAccessManager, &deleteLaterManager)
{
    // Under this policy Qt holds a redirect until it is approved, which lets the rule passed to
    // ReplyGuard decide.
    m_manager->setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
}

HttpClient::~HttpClient() = default;

QNetworkReply *HttpClient::post(QNetworkRequest request, const QByteArray &body, TransferLimits limits)
{
    // The last argument tells the guard whether there is anything to send; a POST with only query
    // parameters has no body.
    return guard(m_manager->post(prepare(std::move(request), "POST", limits, true), body), limits, !body.isEmpty());
}

QNetworkReply *HttpClient::post(QNetworkRequest request, QHttpMultiPart *form, TransferLimits limits)
{
    // No JSON content type here: Qt writes the multipart type itself, with the boundary of the
    // form.
    QNetworkReply *reply = m_manager->post(prepare(std::move(request), "POST", limits, false), form);
    // Qt reads the form while sending and does not take it over, so it has to live as long as the
    // reply.
    form->setParent(reply);
    return guard(reply, limits, true);
}

QNetworkReply *HttpClient::get(QNetworkRequest request, TransferLimits limits)
{
    return guard(m_manager->get(prepare(std::move(request), "GET", limits, false)), limits, false);
}

QNetworkRequest HttpClient::prepare(QNetworkRequest request, const char *method, TransferLimits limits, bool json) const
{
    if (json)
        request.setRawHeader("Content-Type", "application/json; charset=utf-8");
    // The logging step runs before the header step, so it never sees the token.
    if (HttpLog::enabled())
        logRequest(request, method, limits);
    request.setRawHeader("User-Agent", userAgent());
    // Both conditions are needed: a ServerOrigin client can still be given an address elsewhere,
    // and that request gets no Authorization header.
    if (m_credentials == Credentials::ServerOrigin && Urls::sameOrigin(request.url(), Urls::serverBase())) {
        // Signed out still sends the header, with an empty value (a non-null empty array keeps it).
        const QByteArray token = currentToken().toUtf8();
        request.setRawHeader("Authorization", token.isEmpty() ? QByteArray("") : token);
    }
    // Time-outs are ours (ReplyGuard); the client's own would abort without saying why.
    request.setTransferTimeout(0);
    return request;
}

QNetworkReply *HttpClient::guard(QNetworkReply *reply, TransferLimits limits, bool hasBody) const
{
    // The pointer is not kept; ReplyGuard::of finds the guard again from the reply. A client that
    // may send the token is held to SameOrigin redirects, one without it to SecureOnly.
    new ReplyGuard(reply, limits,
        m_credentials == Credentials::ServerOrigin ? ReplyGuard::Redirects::SameOrigin
                                                   : ReplyGuard::Redirects::SecureOnly,
        hasBody);
    return reply;
}

std::optional<HttpError> HttpClient::failureOf(const QNetworkReply *reply)
{
    // Asked first, because a reply ended by the guard would otherwise be reported by its bare
    // network error, without the reason.
    if (const ReplyGuard *guard = ReplyGuard::of(reply); guard && guard->failure())
        return guard->failure();
    const QNetworkReply::NetworkError error = reply->error();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QString detail = QStringLiteral("%1 (%2)").arg(reply->errorString()).arg(int(error));
    // Comes before the status: a connection lost halfway through an answer may already carry
    // status 200.
    if (isSocketFailure(error))
        return HttpError(HttpError::Kind::Socket, QString(), detail);
    // Comes before the general error check, because Qt also sets an error for statuses such as
    // 404. The user then sees "HTTP 404" in the text and not the generic message.
    if (status.isValid()) {
        const int code = status.toInt();
        if (code < 200 || code > 299)
            return HttpError(HttpError::Kind::Status, QStringLiteral("服务器返回错误：HTTP %1").arg(code),
                QStringLiteral("HTTP status %1").arg(code));
    }
    // What remains failed without a status, or in spite of one from 200 to 299.
    if (error != QNetworkReply::NoError)
        return HttpError(HttpError::Kind::Other, QString(), detail);
    return std::nullopt;
}

void HttpClient::setTokenProvider(std::function<QString()> provider)
{
    tokenProvider() = std::move(provider);
}

QString HttpClient::currentToken()
{
    // With no provider set the token is empty, the same as when signed out.
    return tokenProvider() ? tokenProvider()() : QString();
}

QByteArray HttpClient::userAgent()
{
    return QByteArrayLiteral("QtNetwork plumeo_for_") + DeviceUtils::platformWord().toLatin1() + "_v"
        + AppUtils::appVersion().toUtf8();
}

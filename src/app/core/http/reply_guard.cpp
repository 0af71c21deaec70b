/*
 * Guards one network reply with two timers, one for silence and one for total time, and ends it
 * through fail(), which keeps the first reason and aborts. A transfer moves once from sending to
 * receiving; arm() picks the silence limit of the current phase, and progress signals restart it.
 * Answer progress also enforces the size limit, and redirects are checked before the reply may
 * follow them.
 */
#include "core/http/reply_guard.h"

#include <QNetworkReply>

#include "core/http/http_log.h"
#include "core/http/urls.h"

namespace {

// Both time-outs use this text: receiving data timed out, or sending the request timed out.
QString silenceText(bool receiving)
{
    return receiving ? QStringLiteral("接收数据超时") : QStringLiteral("发送请求超时");
}

} // namespace

// The reply becomes the QObject parent, so the guard dies with it. Its URL is copied now because
// reply->url() changes as redirects are followed, while the origin check needs the starting
// address.
ReplyGuard::ReplyGuard(QNetworkReply *reply, TransferLimits limits, Redirects redirects, bool hasBody)
    : QObject(reply)
    , m_reply(reply)
    , m_limits(limits)
    , m_redirects(redirects)
    , m_origin(reply->url())
    , m_receiving(!hasBody)
{
    setObjectName(QStringLiteral("replyGuard"));
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &ReplyGuard::onSilence);
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, &ReplyGuard::onDeadline);
    // Unlike the silence timer this one is never restarted, so steady progress cannot extend it.
    if (m_limits.deadline.count() > 0)
        m_deadline.start(m_limits.deadline);
    connect(reply, &QNetworkReply::uploadProgress, this, &ReplyGuard::onUploadProgress);
    connect(reply, &QNetworkReply::requestSent, this, &ReplyGuard::onReceiving);
    connect(reply, &QNetworkReply::metaDataChanged, this, &ReplyGuard::onReceiving);
    connect(reply, &QNetworkReply::downloadProgress, this, &ReplyGuard::onAnswerProgress);
    connect(reply, &QNetworkReply::redirected, this, &ReplyGuard::onRedirected);
    connect(reply, &QNetworkReply::finished, this, [this] {
        m_timer.stop();
        m_deadline.stop();
        if (HttpLog::enabled())
            logAnswer();
    });
    arm();
}

// Looks for the object name the constructor sets; null when the reply has no guard.
ReplyGuard *ReplyGuard::of(const QNetworkReply *reply)
{
    return reply->findChild<ReplyGuard *>(QStringLiteral("replyGuard"), Qt::FindDirectChildrenOnly);
}

void ReplyGuard::fail(HttpError error)
{
    if (m_failure)
        return;
    // Stored before abort(), which emits finished: handlers of that signal can then already read
    // failure().
    m_failure.emplace(std::move(error));
    m_timer.stop();
    m_deadline.stop();
    m_reply->abort();
}

void ReplyGuard::arm()
{
    const auto limit = m_receiving ? m_limits.receive : m_limits.send;
    if (limit.count() > 0)
        m_timer.start(limit);
    else
        m_timer.stop();
}

void ReplyGuard::onUploadProgress(qint64 sent, qint64 total)
{
    if (m_receiving)
        return;
    // The whole request is out (an empty body reports 0 of 0): from now on only the answer's silence counts.
    if (total >= 0 && sent >= total)
        m_receiving = true;
    // With 400 of 1000 bytes sent this restarts the send limit; at 1000 of 1000 it starts the
    // receive limit.
    arm();
}

void ReplyGuard::onReceiving()
{
    m_receiving = true;
    arm();
}

void ReplyGuard::onAnswerProgress(qint64 received, qint64 total)
{
    // The announced length refuses an oversized answer before its bytes are buffered.
    const qint64 cap = m_limits.maxAnswerBytes;
    // An unknown length is reported as -1 and leaves only the received count to check. With a cap
    // of 1000, an announced 5000 fails on the first report.
    if (cap > 0 && (received > cap || total > cap)) {
        fail(HttpError(HttpError::Kind::TooLarge, QString(),
            QStringLiteral("answer larger than %1 bytes (%2 announced, %3 received)")
                .arg(cap)
                .arg(total)
                .arg(received)));
        return;
    }
    onReceiving();
}

void ReplyGuard::onRedirected(const QUrl &target)
{
    const bool allowed
        = m_redirects == Redirects::SameOrigin ? Urls::sameOrigin(m_origin, target) : Urls::isSecureOrLoopback(target);
    if (HttpLog::enabled())
        qCDebug(lcHttp).noquote() << "redirect" << HttpLog::safeAddress(m_reply->url()) << "->"
                                  << HttpLog::safeAddress(target) << (allowed ? "followed" : "refused");
    if (!allowed) {
        fail(HttpError(HttpError::Kind::Other, QString(),
            QStringLiteral("redirect refused: %1").arg(HttpLog::safeAddress(target))));
        return;
    }
    // Under Qt's user-verified redirect policy the reply waits for this signal before going to the
    // target.
    Q_EMIT m_reply->redirectAllowed();
    arm();
}

void ReplyGuard::onSilence()
{
    const auto limit = m_receiving ? m_limits.receive : m_limits.send;
    fail(HttpError(HttpError::Kind::Timeout, silenceText(m_receiving),
        QStringLiteral("no data for %1 ms while %2")
            .arg(limit.count())
            .arg(m_receiving ? QStringLiteral("receiving") : QStringLiteral("sending"))));
}

void ReplyGuard::onDeadline()
{
    fail(HttpError(HttpError::Kind::Timeout, silenceText(m_receiving),
        QStringLiteral("not done after %1 ms while %2")
            .arg(m_limits.deadline.count())
            .arg(m_receiving ? QStringLiteral("receiving") : QStringLiteral("sending"))));
}

void ReplyGuard::logAnswer() const
{
    QStringList headers;
    for (const auto &[name, value] : m_reply->rawHeaderPairs())
        headers << QString::fromLatin1(name) + QStringLiteral(": ") + QString::fromLatin1(value);
    // The status reads 0 when no HTTP status came in, as an invalid QVariant converts to 0.
    qCDebug(lcHttp).noquote() << "answer" << m_reply->url().toDisplayString(QUrl::RemoveUserInfo) << "status"
                              << m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() << "error"
                              << m_reply->error() << "headers" << headers.join(QStringLiteral("; "));
}

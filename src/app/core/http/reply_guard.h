#pragma once

#include <chrono>
#include <optional>

#include <QObject>
#include <QTimer>
#include <QUrl>

#include "core/http/http_error.h"

class QNetworkReply;

// How long a transfer may stay silent, how long it may take in all and how large its answer may be. Zero
// means no limit.
struct TransferLimits
{
    // While the request's body leaves: the longest wait for the next bytes to go out (from the start on).
    std::chrono::milliseconds send{0};
    // Once the answer starts: the longest wait for the next bytes to come in.
    std::chrono::milliseconds receive{0};
    // From the start to the last byte of the answer, however steadily bytes keep coming.
    std::chrono::milliseconds deadline{0};
    // The most answer bytes taken; a larger answer (announced or arriving) ends the transfer.
    qint64 maxAnswerBytes = 0;
};

// Watches one reply: aborts it when it stays silent for longer than its limits allow and decides which
// redirects it follows. Lives as a child of the reply.
class ReplyGuard final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReplyGuard)

public:
    enum class Redirects
    {
        // Only to the origin the request started at: a request that may carry the token never leaves it.
        SameOrigin,
        // Anywhere over https (plain http only between loopback addresses).
        SecureOnly,
    };

    // A request without a body has nothing to send: only the receive limit applies to it.
    ReplyGuard(QNetworkReply *reply, TransferLimits limits, Redirects redirects, bool hasBody);

    static ReplyGuard *of(const QNetworkReply *reply);

    // Why the guard ended the reply, if it did.
    const std::optional<HttpError> &failure() const { return m_failure; }
    // Ends the reply with the given failure (a refused redirect, a file that cannot be written).
    void fail(HttpError error);

private:
    void arm();
    void onUploadProgress(qint64 sent, qint64 total);
    void onReceiving();
    void onRedirected(const QUrl &target);
    void onSilence();
    void onDeadline();
    void onAnswerProgress(qint64 received, qint64 total);
    void logAnswer() const;

    QNetworkReply *m_reply;
    TransferLimits m_limits;
    Redirects m_redirects;
    QUrl m_origin;
    QTimer m_timer;
    QTimer m_deadline;
    bool m_receiving;
    std::optional<HttpError> m_failure;
};

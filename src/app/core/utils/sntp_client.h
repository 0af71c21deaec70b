#pragma once

#include <optional>

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

// A minimal SNTP client (RFC 4330): one request over UDP, one answer. Times are read from TimeUtils.
class SntpClient final
{
public:
    // Milliseconds by which the server's clock is ahead of ours (negative when ours is ahead); none when the
    // host cannot be reached, no valid answer arrives within the time-out, or anything else fails.
    static QCoro::Task<std::optional<qint64>> queryOffset(QString host, quint16 port, int timeoutMs);

    // The 48-byte client request carrying the send time as its transmit timestamp.
    static QByteArray makeRequest(qint64 sentMs);
    // The offset an answer gives, or none when it is not a valid answer to the request sent at sentMs.
    static std::optional<qint64> offsetFromReply(const QByteArray &reply, qint64 sentMs, qint64 receivedMs);

    // NTP's 64-bit timestamp (seconds since 1900 and a binary fraction) to and from milliseconds since 1970.
    static quint64 toNtp(qint64 ms);
    static qint64 fromNtp(quint64 ntp);

private:
    SntpClient() = delete;
};

/*
 * Asks a time server over UDP how far its clock is from ours. queryOffset sends the packet from
 * makeRequest, then hands each datagram that comes back to offsetFromReply until one passes or the
 * time runs out. The send time in milliseconds ties the two ends together: it goes out as an NTP
 * stamp and must come back unchanged. toNtp and fromNtp convert between the two time scales.
 */
#include "core/utils/sntp_client.h"

#include <cmath>

#include <QElapsedTimer>
#include <QNetworkDatagram>
#include <QUdpSocket>
#include <QtEndian>

#include <qcoro/qcoroabstractsocket.h>

#include "core/utils/time_utils.h"

namespace {

constexpr qint64 kPacketSize = 48;
constexpr qint64 kSecondsFrom1900To1970 = 2208988800LL;
constexpr int kOriginateAt = 24;
constexpr int kReceiveAt = 32;
constexpr int kTransmitAt = 40;

quint64 readStamp(const QByteArray &packet, int at)
{
    return qFromBigEndian<quint64>(packet.constData() + at);
}

} // namespace

quint64 SntpClient::toNtp(qint64 ms)
{
    // Floor, not truncation, keeps rest in 0..999 before 1970 too: -1 ms becomes second -1 and 999
    // ms.
    const qint64 seconds = std::floor(ms / 1000.0);
    const qint64 rest = ms - seconds * 1000;
    const quint64 ntpSeconds = quint64(seconds + kSecondsFrom1900To1970) & 0xFFFFFFFFu;
    const quint64 fraction = (quint64(rest) << 32) / 1000;
    return (ntpSeconds << 32) | fraction;
}

qint64 SntpClient::fromNtp(quint64 ntp)
{
    qint64 seconds = qint64(ntp >> 32);
    // Era 1 starts in 2036: with the top bit clear the count has wrapped.
    if ((seconds & 0x80000000LL) == 0)
        seconds += 0x100000000LL;
    const quint64 fraction = ntp & 0xFFFFFFFFu;
    // Rounding undoes the truncation in toNtp: 1 ms becomes fraction 4294967, which is 0.9999999
    // ms here and rounds back to 1. A result of 1000 simply carries into the next second.
    const qint64 ms = std::llround(double(fraction) * 1000.0 / 4294967296.0);
    return (seconds - kSecondsFrom1900To1970) * 1000 + ms;
}

QByteArray SntpClient::makeRequest(qint64 sentMs)
{
    QByteArray packet(kPacketSize, '\0');
    packet[0] = char(0x23); // no leap warning, version 4, client
    qToBigEndian<quint64>(toNtp(sentMs), packet.data() + kTransmitAt);
    return packet;
}

std::optional<qint64> SntpClient::offsetFromReply(const QByteArray &reply, qint64 sentMs, qint64 receivedMs)
{
    if (reply.size() < kPacketSize)
        return std::nullopt;
    // The first byte packs leap (2 bits), version (3) and mode (3): 0x24 reads as leap 0, version
    // 4, mode 4.
    const auto first = quint8(reply[0]);
    const int leap = first >> 6;
    const int mode = first & 0x7;
    const int stratum = quint8(reply[1]);
    // Mode 4 is a server's answer; stratum 0 is a refusal ("kiss of death"); leap 3 an unsynchronised server.
    if (mode != 4 || stratum == 0 || stratum > 15 || leap == 3)
        return std::nullopt;
    // The answer must echo our own transmit time, or it answers some other request.
    if (readStamp(reply, kOriginateAt) != toNtp(sentMs))
        return std::nullopt;
    const quint64 received = readStamp(reply, kReceiveAt);
    const quint64 transmitted = readStamp(reply, kTransmitAt);
    if (received == 0 || transmitted == 0)
        return std::nullopt;
    const qint64 t2 = fromNtp(received);
    const qint64 t3 = fromNtp(transmitted);
    // Averaging both directions cancels an equal network delay: sent 1000, t2 1510, t3 1520,
    // received 1030 gives (510 + 490) / 2 = 500 ms ahead.
    return ((t2 - sentMs) + (t3 - receivedMs)) / 2;
}

QCoro::Task<std::optional<qint64>> SntpClient::queryOffset(QString host, quint16 port, int timeoutMs)
{
    QElapsedTimer elapsed;
    elapsed.start();
    QUdpSocket socket;
    if (!co_await qCoro(socket).connectToHost(
            host, port, QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol, std::chrono::milliseconds(timeoutMs)))
        co_return std::nullopt;
    const qint64 sentMs = TimeUtils::now();
    if (socket.write(makeRequest(sentMs)) != kPacketSize)
        co_return std::nullopt;
    while (true) {
        // Connecting and all waits share one time-out, measured apart from TimeUtils, so a fixed
        // clock cannot stop it. Rejected datagrams don't extend it.
        const qint64 left = timeoutMs - elapsed.elapsed();
        if (left <= 0)
            co_return std::nullopt;
        if (!socket.hasPendingDatagrams() && !co_await qCoro(socket).waitForReadyRead(int(left)))
            co_return std::nullopt;
        while (socket.hasPendingDatagrams()) {
            const QNetworkDatagram datagram = socket.receiveDatagram();
            if (auto offset = offsetFromReply(datagram.data(), sentMs, TimeUtils::now()))
                co_return offset;
        }
    }
}

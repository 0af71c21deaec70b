#pragma once

#include <functional>
#include <optional>

#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <qcoro/qcorotask.h>

class QDateTime;

// The program's one clock. Everything that asks "what time is it" (row times, snapshots, recycle-bin ages,
// "today", the lock-code wait) reads it here, so tests can set it.
class TimeUtils final
{
public:
    using Clock = std::function<qint64()>;

    // Milliseconds since the epoch.
    static qint64 now();
    // Local midnight of today, in milliseconds since the epoch.
    static qint64 today();
    // Local midnight of the day that holds the given time.
    static qint64 dayStart(qint64 millis);

    // Replaces the clock; an empty function restores the system clock.
    static void setClock(Clock clock);
    // A fixed clock at the given time, for tests.
    static void setFixedNow(qint64 millis);
    static void advance(qint64 millis);

    // The local date and time of the moment in a date pattern: yyyy, yy, M, MM, d, dd, H, HH (24-hour clock),
    // h, hh (12-hour clock, 12 for noon and midnight), m, mm, s, ss, SSS (milliseconds), a (AM/PM);
    // text in single quotes and every other character is copied.
    static QString msToStr(qint64 millis, QStringView format = u"yyyy-MM-dd HH:mm:ss");
    static QString formatDate(const QDateTime &local, QStringView format);
    // Days, hours, minutes and seconds in Chinese units, leading zero units left out: 5秒, 1分0秒, 1小时0分0秒.
    static QString msToDurationStr(qint64 millis);
    // How long ago the moment was: 刚刚, N秒前, N分钟前, or its date and time from one hour on.
    static QString getFriendlyTime(qint64 millis);

    // The device clock counts as wrong when it is off network time by more than this, either way.
    static constexpr qint64 maxClockOffset = 120000;
    static bool isClockOffsetAbnormal(qint64 offsetMs)
    {
        return offsetMs > maxClockOffset || offsetMs < -maxClockOffset;
    }

    // Asks network time for the device clock's offset; when it is abnormal asks the user (UiBridge::confirm)
    // and, on confirmation, opens a page with the network time. Any failure, or no answer within the time-out,
    // ends it silently.
    static QCoro::Task<> checkSyncTimeException();
    // Where the offset comes from: by default the SNTP server below. Tests put in their own; an empty function
    // restores the default.
    using OffsetSource = std::function<QCoro::Task<std::optional<qint64>>()>;
    static void setClockOffsetSource(OffsetSource source);
    static void setNtpServer(QString host, quint16 port = 123);
    // A preference that names another time server in place of the built-in one (a test's own, say).
    static constexpr const char *ntpServerKey = "ntpServer";
    // The page the warning's confirm button opens.
    static QString networkTimeAddress();

private:
    TimeUtils() = delete;
};

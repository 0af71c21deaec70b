/*
 * Supplies the current time, turns times into text and warns the user when the device clock is far
 * off. now() takes a fixed time first, then an installed clock, then the system clock; today,
 * getFriendlyTime and the SNTP client all read it, so a replaced clock reaches them too. The
 * settings live in function-local statics that the setters change. The clock check gets an offset
 * from a replaceable source or from SntpClient, and goes on to the dialog and browser only when
 * that offset is abnormal.
 */
#include "core/utils/time_utils.h"

#include <QDateTime>
#include <QLoggingCategory>
#include <QUrl>

#include "core/setting/sp_utils.h"
#include "core/ui/ui_bridge.h"
#include "core/utils/open_utils.h"
#include "core/utils/sntp_client.h"

namespace {

// A static inside a function is built at its first use, so code that runs during static
// initialisation can call this too. An empty function means the system clock.
TimeUtils::Clock &customClock()
{
    static TimeUtils::Clock s_clock;
    return s_clock;
}

qint64 &fixedNow()
{
    // Any negative value means that no time is fixed; 0 is a valid fixed time, the epoch itself.
    static qint64 s_fixed = -1;
    return s_fixed;
}

Q_LOGGING_CATEGORY(lcTime, "plumeo.time")

struct ClockCheck
{
    QString host = QStringLiteral("cn.pool.ntp.org");
    quint16 port = 123;
    int timeoutMs = 5000;
    // While this is empty, the check asks the SNTP server given by the fields above.
    TimeUtils::OffsetSource source;
};

ClockCheck &clockCheck()
{
    static ClockCheck s_check;
    return s_check;
}

QString padded(qint64 value, int width)
{
    // The width is a minimum: 7 at width 2 gives "07", while 2024 at width 1 stays "2024".
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

// The integer rule of the clock fields: division truncates, and a remainder is never negative (for a positive b).
qint64 floorMod(qint64 a, qint64 b)
{
    // The % operator keeps the sign of a, so -1 % 60000 is -1, which becomes 59999.
    const qint64 r = a % b;
    return r < 0 ? r + b : r;
}

} // namespace

qint64 TimeUtils::now()
{
    if (fixedNow() >= 0)
        return fixedNow();
    if (customClock())
        return customClock()();
    return QDateTime::currentMSecsSinceEpoch();
}

qint64 TimeUtils::today()
{
    return dayStart(now());
}

qint64 TimeUtils::dayStart(qint64 millis)
{
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(millis);
    return QDateTime(local.date(), QTime(0, 0)).toMSecsSinceEpoch();
}

void TimeUtils::setClock(Clock c)
{
    // A fixed time wins in now(), so it must go or the new clock would not be seen.
    fixedNow() = -1;
    customClock() = std::move(c);
}

void TimeUtils::setFixedNow(qint64 millis)
{
    fixedNow() = millis;
}

void TimeUtils::advance(qint64 millis)
{
    // With no fixed time set, the clock is first frozen at its current reading; from then on it
    // moves only through further calls, until setClock or setFixedNow changes it.
    if (fixedNow() < 0)
        fixedNow() = now();
    fixedNow() += millis;
}

QString TimeUtils::msToStr(qint64 millis, QStringView format)
{
    return formatDate(QDateTime::fromMSecsSinceEpoch(millis), format);
}

QString TimeUtils::formatDate(const QDateTime &local, QStringView format)
{
    const QDate date = local.date();
    const QTime time = local.time();
    QString out;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i);
        if (c == u'\'') {
            // Quoted text; '' is a quote.
            qsizetype j = i + 1;
            if (j < format.size() && format.at(j) == u'\'') {
                out += u'\'';
                i = j + 1;
                continue;
            }
            // Inside quotes a doubled quote is one literal quote and a single one ends the text.
            // Without a closing quote the rest of the pattern is copied, and i then lands past the
            // end, which stops the outer loop.
            while (j < format.size()) {
                if (format.at(j) == u'\'') {
                    if (j + 1 < format.size() && format.at(j + 1) == u'\'') {
                        out += u'\'';
                        j += 2;
                        continue;
                    }
                    break;
                }
                out += format.at(j++);
            }
            i = j + 1;
            continue;
        }
        // A run of the same letter is one field, and its length n picks the form: "MM" in March
        // gives "03", "M" gives "3".
        qsizetype n = 1;
        while (i + n < format.size() && format.at(i + n) == c)
            ++n;
        const int width = n >= 2 ? 2 : 1;
        switch (c.unicode()) {
        case u'y':
            // Only exactly two letters shorten the year: 2024 is "24" for yy, but "2024" for y and
            // yyyy.
            out += n == 2 ? padded(date.year() % 100, 2) : padded(date.year(), int(n));
            break;
        case u'M':
            out += padded(date.month(), width);
            break;
        case u'd':
            out += padded(date.day(), width);
            break;
        case u'H':
            out += padded(time.hour(), width);
            break;
        case u'h':
            out += padded(time.hour() % 12 == 0 ? 12 : time.hour() % 12, width);
            break;
        case u'm':
            out += padded(time.minute(), width);
            break;
        case u's':
            out += padded(time.second(), width);
            break;
        case u'S':
            // Padded first, then cut from the left, so the digits are fractions of a second: 7 ms
            // is "007" for SSS and "00" for SS.
            out += padded(time.msec(), 3).left(n);
            break;
        case u'a':
            out += time.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
            break;
        default:
            out += format.mid(i, n);
            break;
        }
        i += n;
    }
    return out;
}

QString TimeUtils::msToDurationStr(qint64 millis)
{
    // Each remainder drops the larger units before dividing: 90061000 ms gives 1 day, 1 hour, 1
    // minute and 1 second.
    const qint64 days = millis / 86400000;
    const qint64 hours = floorMod(millis, 86400000) / 3600000;
    const qint64 minutes = floorMod(millis, 3600000) / 60000;
    const qint64 seconds = floorMod(millis, 60000) / 1000;
    const QString h = QString::number(hours) + QStringLiteral("小时");
    const QString m = QString::number(minutes) + QStringLiteral("分");
    const QString s = QString::number(seconds) + QStringLiteral("秒");
    if (days != 0)
        return QString::number(days) + QStringLiteral("天") + h + m + s;
    if (hours != 0)
        return h + m + s;
    if (minutes == 0)
        return s;
    return m + s;
}

QString TimeUtils::getFriendlyTime(qint64 millis)
{
    const qint64 d = now() - millis;
    // A moment in the future has a negative d and also ends here.
    if (d < 30000)
        return QStringLiteral("刚刚");
    if (d < 60000)
        return QString::number(d / 1000) + QStringLiteral("秒前");
    // Tested before the minutes are returned, so those run from 1 to 59.
    if (d >= 3600000)
        return msToStr(millis, u"yyyy-MM-dd HH:mm");
    return QString::number(d / 60000) + QStringLiteral("分钟前");
}

QCoro::Task<> TimeUtils::checkSyncTimeException()
{
    std::optional<qint64> offset;
    try {
        // The reference stays valid across the co_await because the settings are static.
        const ClockCheck &check = clockCheck();
        if (check.source)
            offset = co_await check.source();
        else
            offset = co_await SntpClient::queryOffset(
                SpUtils::getString(QString::fromLatin1(ntpServerKey), check.host), check.port, check.timeoutMs);
    } catch (const std::exception &e) {
        qCInfo(lcTime) << "network time unavailable:" << e.what();
        co_return;
    }
    // No answer and a tolerable offset end alike; exactly 120000 ms either way is still tolerable.
    if (!offset || !isClockOffsetAbnormal(*offset))
        co_return;
    qCWarning(lcTime) << "device clock is off network time by" << *offset << "ms";
    const bool confirmed = co_await UiBridge::instance().confirm(QStringLiteral("设备时间异常"),
        QStringLiteral("当前设备系统时间不准确，可能引起多端同步错误，请及时调整。"), QStringLiteral("查看网络时间"),
        false);
    if (confirmed)
        OpenUtils::openBrowser(networkTimeAddress());
}

void TimeUtils::setClockOffsetSource(OffsetSource source)
{
    clockCheck().source = std::move(source);
}

void TimeUtils::setNtpServer(QString host, quint16 port)
{
    clockCheck().host = std::move(host);
    clockCheck().port = port;
}

QString TimeUtils::networkTimeAddress()
{
    // Percent-encoding leaves only ASCII, so fromLatin1 loses nothing.
    return QStringLiteral("https://cn.bing.com/search?q=%1")
        .arg(QString::fromLatin1(QUrl::toPercentEncoding(QStringLiteral("时间"))));
}

#include "core/utils/time_utils.h"

#include <QDateTime>

namespace {

TimeUtils::Clock &customClock()
{
    static TimeUtils::Clock s_clock;
    return s_clock;
}

qint64 &fixedNow()
{
    static qint64 s_fixed = -1;
    return s_fixed;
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
    fixedNow() = -1;
    customClock() = std::move(c);
}

void TimeUtils::setFixedNow(qint64 millis)
{
    fixedNow() = millis;
}

void TimeUtils::advance(qint64 millis)
{
    if (fixedNow() < 0)
        fixedNow() = now();
    fixedNow() += millis;
}

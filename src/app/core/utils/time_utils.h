#pragma once

#include <functional>

#include <QtGlobal>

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

private:
    TimeUtils() = delete;
};

#pragma once

#include <QString>

// A stopwatch for long work that writes its start and end to the debug log. One measurement per label at a
// time: a second start before the end overwrites the first.
class LogUtils final
{
public:
    static void startTime(const QString &label = QStringLiteral("智能排版"));
    static void endTime(const QString &label = QStringLiteral("智能排版"));

private:
    LogUtils() = delete;
};

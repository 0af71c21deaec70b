/*
 * Times labelled stretches of work: the start stores a timestamp under its label in one
 * process-wide hash, and the end looks it up, logs the difference and removes it, so a second end
 * finds nothing.
 */
#include "core/utils/log_utils.h"

#include <QDebug>
#include <QHash>

#include "core/utils/time_utils.h"

namespace {

QHash<QString, qint64> &timeMap()
{
    static QHash<QString, qint64> s_timeMap;
    return s_timeMap;
}

} // namespace

void LogUtils::startTime(const QString &label)
{
    qDebug().noquote() << label + QStringLiteral(" start");
    timeMap().insert(label, TimeUtils::now());
}

void LogUtils::endTime(const QString &label)
{
    const auto it = timeMap().constFind(label);
    if (it == timeMap().constEnd()) {
        qDebug().noquote() << label + QStringLiteral(" end: 未找到开始时间");
        return;
    }
    qDebug().noquote() << label + QStringLiteral(" end: ") + QString::number(TimeUtils::now() - *it)
            + QStringLiteral(" ms");
    timeMap().remove(label);
}

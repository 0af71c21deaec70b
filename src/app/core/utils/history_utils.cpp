/*
 * Keeps the search history as one preference string that is split on reading and rebuilt whole on
 * each change.
 */
#include "core/utils/history_utils.h"

#include "core/setting/sp_utils.h"

QStringList HistoryUtils::getList()
{
    return SpUtils::getString(searchKey, QString()).split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

QCoro::Task<> HistoryUtils::add(QString key)
{
    if (key.isEmpty())
        co_return;
    QStringList entries = getList();
    // Removing before prepending moves a repeated key to the front: adding "a" to ";b;a" stores
    // ";a;b".
    entries.removeAll(key);
    entries.prepend(key);
    QString text;
    for (const QString &entry : entries)
        text += QLatin1Char(';') + entry;
    co_await SpUtils::putString(searchKey, text);
}

QCoro::Task<> HistoryUtils::clear()
{
    co_await SpUtils::putString(searchKey, QString());
}

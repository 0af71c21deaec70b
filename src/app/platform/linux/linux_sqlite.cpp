/*
 * Names Qt's SQLite driver and asks Qt whether it is available.
 */
#include "platform/linux/linux_sqlite.h"

#include <QSqlDatabase>

QString LinuxSqlite::driverName() const
{
    return QStringLiteral("QSQLITE");
}

bool LinuxSqlite::isAvailable() const
{
    return QSqlDatabase::isDriverAvailable(driverName());
}

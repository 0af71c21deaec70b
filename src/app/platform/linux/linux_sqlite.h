#pragma once

#include "platform/sqlite_service.h"

// Qt's own SQLite driver.
class LinuxSqlite final : public SqliteService
{
public:
    QString driverName() const override;
    bool isAvailable() const override;
};

#pragma once

#include <QString>

// The SQLite engine the local database runs on.
class SqliteService
{
public:
    static constexpr const char *serviceName = "sqlite";

    virtual ~SqliteService() = default;
    virtual QString driverName() const = 0;
    virtual bool isAvailable() const = 0;
};

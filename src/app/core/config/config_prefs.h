#pragma once

#include <QString>

// The stored texts of the server and configuration module ("appConfig", "deviceId", the server and website
// addresses). Interim: kept in memory until the preference store is in place.
class ConfigPrefs final
{
public:
    static QString text(const QString &key, const QString &fallback = QString());
    static void setText(const QString &key, const QString &value);
    static void remove(const QString &key);

private:
    ConfigPrefs() = delete;
};

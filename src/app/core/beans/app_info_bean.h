#pragma once

#include <optional>

#include <QJsonObject>
#include <QString>

// What the configuration request tells the server about this installation.
struct AppInfoBean
{
    // Null when nobody is signed in.
    std::optional<qint64> userId;
    QString utdid;
    QString appVersion;
    QString sysVersion;
    QString deviceManufacturer;
    QString deviceModel;

    QJsonObject toMap() const;

    bool operator==(const AppInfoBean &) const = default;
};

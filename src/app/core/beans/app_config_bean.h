#pragma once

#include <optional>

#include <QJsonObject>
#include <QString>

// The server's configuration for the application.
struct AppConfigBean
{
    // Shown until the server has sent a configuration.
    static constexpr const char *defaultQqGroupNum = "88886666";

    // The users' support group; empty when the answer lacks it.
    QString qqGroupNum;

    static AppConfigBean fromMap(const QJsonObject &map);
    QJsonObject toMap() const;
    // Nothing for text that is not a JSON object.
    static std::optional<AppConfigBean> fromJson(const QString &text);
    QString toJson() const;

    bool operator==(const AppConfigBean &) const = default;
};

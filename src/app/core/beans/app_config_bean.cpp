/*
 * Converts the configuration to and from compact JSON text by way of a QJsonObject.
 */
#include "core/beans/app_config_bean.h"

#include <QJsonDocument>

AppConfigBean AppConfigBean::fromMap(const QJsonObject &map)
{
    // A missing or non-text value reads as an empty string.
    return AppConfigBean{map.value(QLatin1String("qqGroupNum")).toString()};
}

QJsonObject AppConfigBean::toMap() const
{
    return QJsonObject{{QStringLiteral("qqGroupNum"), qqGroupNum}};
}

std::optional<AppConfigBean> AppConfigBean::fromJson(const QString &text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    // An array parses without error too, hence the separate object check.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return fromMap(document.object());
}

QString AppConfigBean::toJson() const
{
    return QString::fromUtf8(QJsonDocument(toMap()).toJson(QJsonDocument::Compact));
}

/*
 * Turns the installation's description into a JSON object in which an absent userId is written as
 * null instead of the key being left out.
 */
#include "core/beans/app_info_bean.h"

QJsonObject AppInfoBean::toMap() const
{
    return QJsonObject{
        {QStringLiteral("userId"), userId ? QJsonValue(*userId) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("utdid"), utdid},
        {QStringLiteral("appVersion"), appVersion},
        {QStringLiteral("sysVersion"), sysVersion},
        {QStringLiteral("deviceManufacturer"), deviceManufacturer},
        {QStringLiteral("deviceModel"), deviceModel},
    };
}

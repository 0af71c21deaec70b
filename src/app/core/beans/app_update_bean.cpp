/*
 * Reads the update answer from a JSON object and writes it back, tolerating several spellings of
 * the update flag on the way in but writing a plain boolean.
 */
#include "core/beans/app_update_bean.h"

namespace {

QString text(const QJsonObject &map, const char *key)
{
    return map.value(QLatin1String(key)).toString();
}

// Each conversion falls back to false or empty text for another JSON type, so the tests can simply
// be chained. The number 2 and the text "1" both give false.
bool flag(const QJsonValue &value)
{
    return value.toBool(false) || value.toString() == QLatin1String("true")
        || (value.isDouble() && value.toDouble() == 1.0);
}

} // namespace

AppUpdateBean AppUpdateBean::fromMap(const QJsonObject &map)
{
    AppUpdateBean bean;
    bean.version = text(map, "version");
    bean.url = text(map, "url");
    bean.size = text(map, "size");
    bean.info = text(map, "info");
    bean.needUpdate = flag(map.value(QLatin1String("needUpdate")));
    bean.type = text(map, "type");
    bean.md5 = text(map, "md5");
    return bean;
}

QJsonObject AppUpdateBean::toMap() const
{
    return QJsonObject{
        {QStringLiteral("version"), version},
        {QStringLiteral("url"), url},
        {QStringLiteral("size"), size},
        {QStringLiteral("info"), info},
        {QStringLiteral("needUpdate"), needUpdate},
        {QStringLiteral("type"), type},
        {QStringLiteral("md5"), md5},
    };
}

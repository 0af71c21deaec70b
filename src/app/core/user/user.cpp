/*
 * Converts the account record between User, a JSON object and JSON text. Reading is strict: the
 * helpers throw on a field of the wrong type, and fromMap turns that into an empty optional, so a
 * half-read user does not get out. fromJsonStr parses and then relies on fromMap, while toJsonStr
 * serializes toMap. Both writers include token and password, so a caller that must leave them out
 * calls withoutSecrets() first.
 */
#include "core/user/user.h"

#include <cmath>
#include <stdexcept>

#include <QJsonDocument>

namespace {

struct UnreadableUser : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// A missing or null field gives an empty text, but a number such as 5 throws instead of being
// converted.
QString readText(const QJsonObject &map, const char *key)
{
    const QJsonValue value = map.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull())
        return QString();
    if (!value.isString())
        throw UnreadableUser(key);
    return value.toString();
}

// With def -1, a missing id gives -1, 42 gives 42, and 12.5 or "42" throws. The bound is
// inclusive: 9007199254740992 itself passes.
qint64 readInteger(const QJsonObject &map, const char *key, qint64 def)
{
    const QJsonValue value = map.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull())
        return def;
    if (!value.isDouble())
        throw UnreadableUser(key);
    const double number = value.toDouble();
    // Beyond 2^53 a double no longer holds every integer; such ids do not come from our server.
    if (std::trunc(number) != number || std::abs(number) > 9007199254740992.0)
        throw UnreadableUser(key);
    return value.toInteger();
}

// Does not throw, so an odd flag leaves the rest of the record readable. The texts "TRUE" and "1"
// and the number 2 all give false.
bool readFlag(const QJsonObject &map, const char *key)
{
    const QJsonValue value = map.value(QLatin1String(key));
    if (value.isBool())
        return value.toBool();
    if (value.isString())
        return value.toString() == QLatin1String("true");
    if (value.isDouble())
        return value.toDouble() == 1.0;
    return false;
}

} // namespace

// One unreadable field rejects the whole record. An empty object is still accepted and gives a
// user with the defaults, id -1 included, so a returned value does not prove that an id was
// present.
std::optional<User> User::fromMap(const QJsonObject &map)
{
    try {
        User user;
        user.token = readText(map, "token");
        user.id = readInteger(map, "id", -1);
        user.source = readText(map, "source");
        user.phone = readText(map, "phone");
        user.password = readText(map, "password");
        user.qqUnionid = readText(map, "qqUnionid");
        user.wxUnionid = readText(map, "wxUnionid");
        user.appleUid = readText(map, "appleUid");
        user.nickName = readText(map, "nickName");
        user.avatar = readText(map, "avatar");
        user.sex = readInteger(map, "sex", 0);
        user.realName = readText(map, "realName");
        user.idCard = readText(map, "idCard");
        user.createTime = readInteger(map, "createTime", 0);
        user.frozen = readFlag(map, "frozen");
        return user;
    } catch (const UnreadableUser &) {
        return std::nullopt;
    }
}

// The keys must match those in fromMap, or a field would silently fall back to its default when
// read back.
QJsonObject User::toMap() const
{
    return QJsonObject{
        {QStringLiteral("token"), token},
        {QStringLiteral("id"), id},
        {QStringLiteral("source"), source},
        {QStringLiteral("phone"), phone},
        {QStringLiteral("password"), password},
        {QStringLiteral("qqUnionid"), qqUnionid},
        {QStringLiteral("wxUnionid"), wxUnionid},
        {QStringLiteral("appleUid"), appleUid},
        {QStringLiteral("nickName"), nickName},
        {QStringLiteral("avatar"), avatar},
        {QStringLiteral("sex"), sex},
        {QStringLiteral("realName"), realName},
        {QStringLiteral("idCard"), idCard},
        {QStringLiteral("createTime"), createTime},
        {QStringLiteral("frozen"), frozen},
    };
}

std::optional<User> User::fromJsonStr(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    // Malformed text parses to a null document, so this check rejects it along with arrays.
    if (!document.isObject())
        return std::nullopt;
    return fromMap(document.object());
}

QString User::toJsonStr() const
{
    return QString::fromUtf8(QJsonDocument(toMap()).toJson(QJsonDocument::Compact));
}

User User::withoutSecrets() const
{
    // Works on a copy, so this user keeps its secrets. In toMap() the cleared fields still appear,
    // as empty texts.
    User user = *this;
    user.token.clear();
    user.password.clear();
    return user;
}

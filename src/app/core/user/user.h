#pragma once

#include <optional>

#include <QJsonObject>
#include <QMetaType>
#include <QString>

// The signed-in account as the server sends it.
struct User
{
    QString token;
    qint64 id = -1;
    QString source;
    QString phone;
    QString password;
    QString qqUnionid;
    QString wxUnionid;
    QString appleUid;
    QString nickName;
    QString avatar;
    qint64 sex = 0;
    QString realName;
    QString idCard;
    qint64 createTime = 0;
    bool frozen = false;

    // Texts must be texts and numbers integers (a missing or null field takes its default); frozen is true for
    // true, "true" or 1. Anything unreadable gives no user rather than a failure.
    static std::optional<User> fromMap(const QJsonObject &map);
    // Every field under its key.
    QJsonObject toMap() const;
    // Empty text or text that is not such an object gives no user.
    static std::optional<User> fromJsonStr(const QString &text);
    QString toJsonStr() const;

    // The same record without the two secrets (token, password), as it is kept in the preference store.
    User withoutSecrets() const;

    bool operator==(const User &) const = default;
};

Q_DECLARE_METATYPE(User)

#pragma once

#include <stdexcept>

#include <QJsonObject>
#include <QString>
#include <QVariantMap>

// A value of the wrong type where a decoded map should hold an integer or a text.
class MapTypeError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Reading values out of decoded JSON maps (rows, user record, configuration).
class MapUtils final
{
public:
    // The integer under the key; defValue when the key is missing or null. A whole-valued number is accepted;
    // anything else throws MapTypeError.
    static qint64 readInt(const QVariantMap &map, const QString &key, qint64 defValue = 0);
    static qint64 readInt(const QJsonObject &map, const QString &key, qint64 defValue = 0);
    // The text under the key; defValue when missing or null; any other type throws MapTypeError.
    static QString readStr(const QVariantMap &map, const QString &key, const QString &defValue = QString());
    static QString readStr(const QJsonObject &map, const QString &key, const QString &defValue = QString());
    // true for true, "true" and the number 1; false for anything else, a missing key included.
    static bool readBool(const QVariantMap &map, const QString &key);
    static bool readBool(const QJsonObject &map, const QString &key);

private:
    MapUtils() = delete;
};

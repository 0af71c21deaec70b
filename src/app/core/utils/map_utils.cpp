/*
 * Reduces both map kinds to a QVariant first, so one set of converters decides for either what
 * counts as absent, convertible or wrong. Integers and texts fall back to the default when absent
 * and throw MapTypeError on a wrong type, while booleans read as false instead of throwing.
 */
#include "core/utils/map_utils.h"

#include <cmath>

namespace {

// A missing key becomes an invalid QVariant, the same as QVariantMap::value() gives, so both
// overloads treat it alike.
QVariant valueOf(const QJsonObject &map, const QString &key)
{
    const auto it = map.constFind(key);
    return it == map.constEnd() ? QVariant() : it->toVariant();
}

// A JSON null converts to a valid variant that holds nullptr, so isValid() alone would not catch
// it.
bool isAbsent(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

[[noreturn]] void wrongType(const QString &key, const char *expected, const QVariant &v)
{
    throw MapTypeError(QStringLiteral("%1: expected %2, found %3")
                           .arg(key, QLatin1String(expected), QLatin1String(v.typeName()))
                           .toStdString());
}

qint64 toInt(const QString &key, const QVariant &v, qint64 defValue)
{
    if (isAbsent(v))
        return defValue;
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Long:
    case QMetaType::Short:
    case QMetaType::UShort:
        return v.toLongLong();
    case QMetaType::ULongLong:
    case QMetaType::ULong:
        // Above the qint64 maximum the conversion would wrap to a negative number, so such a value
        // goes on to the throw.
        if (v.toULongLong() <= quint64(std::numeric_limits<qint64>::max()))
            return v.toLongLong();
        break;
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        // 3.0 gives 3, while 3.5, NaN and infinity are refused. The bound stays below 2^63 (about
        // 9.22e18), from which on the cast is undefined.
        if (std::isfinite(d) && std::trunc(d) == d && std::abs(d) < 9.2e18)
            return static_cast<qint64>(d);
        break;
    }
    default:
        break;
    }
    wrongType(key, "an integer", v);
}

QString toStr(const QString &key, const QVariant &v, const QString &defValue)
{
    if (isAbsent(v))
        return defValue;
    if (v.typeId() != QMetaType::QString)
        wrongType(key, "a text", v);
    return v.toString();
}

bool toBool(const QVariant &v)
{
    if (isAbsent(v))
        return false;
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool();
    case QMetaType::QString:
        return v.toString() == u"true";
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Double:
        // A number other than exactly 1 is false: 2 gives false here, unlike in QVariant's own
        // toBool().
        return v.toDouble() == 1.0;
    default:
        return false;
    }
}

} // namespace

qint64 MapUtils::readInt(const QVariantMap &map, const QString &key, qint64 defValue)
{
    return toInt(key, map.value(key), defValue);
}

qint64 MapUtils::readInt(const QJsonObject &map, const QString &key, qint64 defValue)
{
    return toInt(key, valueOf(map, key), defValue);
}

QString MapUtils::readStr(const QVariantMap &map, const QString &key, const QString &defValue)
{
    return toStr(key, map.value(key), defValue);
}

QString MapUtils::readStr(const QJsonObject &map, const QString &key, const QString &defValue)
{
    return toStr(key, valueOf(map, key), defValue);
}

bool MapUtils::readBool(const QVariantMap &map, const QString &key)
{
    return toBool(map.value(key));
}

bool MapUtils::readBool(const QJsonObject &map, const QString &key)
{
    return toBool(valueOf(map, key));
}

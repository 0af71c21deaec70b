#include "core/database/row_codec.h"

#include <limits>

namespace {

bool isNull(const QVariant &value)
{
    return !value.isValid() || value.isNull() || value.metaType().id() == QMetaType::Nullptr;
}

[[noreturn]] void fail(const char *column, const char *expected, const QVariant &value)
{
    throw RowFormatError(
        std::string("column ") + column + ": expected " + expected + ", got " + value.metaType().name());
}

} // namespace

QString RowCodec::readText(const QVariant &value, const char *column)
{
    if (isNull(value))
        return QString();
    if (value.metaType().id() == QMetaType::QString)
        return value.toString();
    // SQLite hands back a TEXT column with numeric affinity as text already; anything else is foreign.
    fail(column, "text", value);
}

qint64 RowCodec::readInteger(const QVariant &value, const char *column)
{
    if (isNull(value))
        return 0;
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return value.toLongLong();
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        if (value.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
            fail(column, "integer in range", value);
        return value.toLongLong();
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        if (!std::isfinite(d) || std::floor(d) != d || std::fabs(d) > 9.007199254740992e15)
            fail(column, "whole number", value);
        return qint64(d);
    }
    default:
        fail(column, "integer", value);
    }
}

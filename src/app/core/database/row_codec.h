#pragma once

#include <cmath>
#include <stdexcept>
#include <variant>

#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

// A map that does not fit its row type: a value of the wrong kind for a field.
class RowFormatError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// One stored column of a row type: its name, its SQL declaration and the field that holds it.
// Column and table names exist only in code; nothing from a map or from the server ever becomes SQL text.
template <typename Row> struct Column
{
    const char *name;
    const char *declaration;
    std::variant<QString Row::*, qint64 Row::*> member;
};

namespace RowCodec {

QString readText(const QVariant &value, const char *column);
qint64 readInteger(const QVariant &value, const char *column);

template <typename Row> QStringList columnNames()
{
    QStringList names;
    for (const auto &column : Row::columns())
        names << QString::fromLatin1(column.name);
    return names;
}

template <typename Row> QString createTableSql()
{
    QStringList parts;
    for (const auto &column : Row::columns())
        parts << QString::fromLatin1(column.name) + QLatin1Char(' ') + QString::fromLatin1(column.declaration);
    return QStringLiteral("CREATE TABLE %1 (%2)")
        .arg(QString::fromLatin1(Row::tableName), parts.join(QStringLiteral(", ")));
}

// The row's stored fields by column name: texts as QString, integers as qint64.
template <typename Row> QVariantMap toMap(const Row &row)
{
    QVariantMap map;
    for (const auto &column : Row::columns()) {
        std::visit([&](auto member) { map.insert(QString::fromLatin1(column.name), QVariant::fromValue(row.*member)); },
            column.member);
    }
    return map;
}

template <typename Row> QJsonObject toJsonObject(const Row &row)
{
    return QJsonObject::fromVariantMap(toMap(row));
}

// The values in column order, for binding to an INSERT or UPDATE.
template <typename Row> QVariantList values(const Row &row)
{
    QVariantList list;
    for (const auto &column : Row::columns())
        std::visit([&](auto member) { list << QVariant::fromValue(row.*member); }, column.member);
    return list;
}

// Strict reading: a missing or null text reads as "", a missing or null integer as 0, a value of another kind
// (or a non-integral number where an integer belongs) throws RowFormatError. Unknown keys are ignored.
template <typename Row> Row fromMap(const QVariantMap &map)
{
    Row row;
    for (const auto &column : Row::columns()) {
        const QVariant value = map.value(QString::fromLatin1(column.name));
        if (auto text = std::get_if<QString Row::*>(&column.member))
            row.**text = readText(value, column.name);
        else
            row.*std::get<qint64 Row::*>(column.member) = readInteger(value, column.name);
    }
    return row;
}

template <typename Row> Row fromRecord(const QSqlRecord &record)
{
    QVariantMap map;
    for (int i = 0; i < record.count(); ++i)
        map.insert(record.fieldName(i), record.value(i));
    return fromMap<Row>(map);
}

// Where each column of Row stands in a query's record, -1 where the query does not read it; with fromValues,
// rows are read by position without building a map per row.
template <typename Row> QList<int> positionsIn(const QSqlRecord &record)
{
    QList<int> positions;
    for (const auto &column : Row::columns())
        positions << record.indexOf(QString::fromLatin1(column.name));
    return positions;
}

// The same strict reading as fromMap over values by position (value(i) for a position from positionsIn).
template <typename Row, typename Values> Row fromValues(const Values &value, const QList<int> &positions)
{
    Row row;
    qsizetype i = 0;
    for (const auto &column : Row::columns()) {
        const int at = positions.at(i++);
        const QVariant read = at >= 0 ? value(at) : QVariant();
        if (auto text = std::get_if<QString Row::*>(&column.member))
            row.**text = readText(read, column.name);
        else
            row.*std::get<qint64 Row::*>(column.member) = readInteger(read, column.name);
    }
    return row;
}

template <typename Row> QList<Row> fromMapList(const QVariantList &maps)
{
    QList<Row> rows;
    rows.reserve(maps.size());
    for (const QVariant &map : maps)
        rows << fromMap<Row>(map.toMap());
    return rows;
}

} // namespace RowCodec

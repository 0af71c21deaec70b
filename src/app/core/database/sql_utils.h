#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include "core/database/row_codec.h"

// Statement helpers for code that runs on the database thread. Every value is bound; a failure throws DbError.
namespace SqlUtils {

// Rows that are not marked "del"; a NULL mark (old or foreign files) counts as in step.
inline constexpr const char *live = "sync IS NOT 'del'";
// Rows that carry a sync mark (waiting to be sent). The same rows as "sync != ''" ('' is the smallest text, and
// NULL fails both), written as a range so that the index on sync serves it.
inline constexpr const char *marked = "sync > ''";
inline constexpr const char *byPosition = " ORDER BY seq ASC, createTime ASC";

QSqlQuery exec(QSqlDatabase &db, const QString &sql, const QVariantList &binds = {});
QList<QSqlRecord> select(QSqlDatabase &db, const QString &sql, const QVariantList &binds = {});
// The first value of the first row as an integer; 0 when there is no row or the value is NULL.
qint64 selectInt(QSqlDatabase &db, const QString &sql, const QVariantList &binds = {});

// Runs fn inside one transaction: committed when it returns, rolled back when it throws.
template <typename F> auto inTransaction(QSqlDatabase &db, F fn) -> decltype(fn())
{
    exec(db, QStringLiteral("BEGIN IMMEDIATE"));
    try {
        if constexpr (std::is_void_v<decltype(fn())>) {
            fn();
            exec(db, QStringLiteral("COMMIT"));
        } else {
            auto result = fn();
            exec(db, QStringLiteral("COMMIT"));
            return result;
        }
    } catch (...) {
        QSqlQuery rollback(db);
        rollback.exec(QStringLiteral("ROLLBACK"));
        throw;
    }
}

template <typename Row> QList<Row> selectRows(QSqlDatabase &db, const QString &sql, const QVariantList &binds = {})
{
    QList<Row> rows;
    for (const QSqlRecord &record : select(db, sql, binds))
        rows << RowCodec::fromRecord<Row>(record);
    return rows;
}

} // namespace SqlUtils

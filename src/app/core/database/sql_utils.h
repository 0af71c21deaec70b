#pragma once

#include <functional>

#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include "core/database/row_codec.h"

struct sqlite3;

// Statement helpers for code that runs on the database thread. Every value is bound; a failure throws DbError.
namespace SqlUtils {

// Rows that are not marked "del"; a NULL mark (old or foreign files) counts as in step.
inline constexpr const char *live = "sync IS NOT 'del'";
// Rows that carry a sync mark (waiting to be sent). The same rows as "sync != ''" ('' is the smallest text, and
// NULL fails both), written as a range so that the index on sync serves it.
inline constexpr const char *marked = "sync > ''";
inline constexpr const char *byPosition = " ORDER BY seq ASC, createTime ASC";

// Statements are prepared once per connection and kept; the returned query is the kept one, valid until the next
// call with the same text.
QSqlQuery exec(QSqlDatabase &db, const QString &sql, const QVariantList &binds = {});
QList<QSqlRecord> select(QSqlDatabase &db, const QString &sql, const QVariantList &binds = {});
// The first value of the first row as an integer; 0 when there is no row or the value is NULL.
qint64 selectInt(QSqlDatabase &db, const QString &sql, const QVariantList &binds = {});

// A long text to bind where the statement reads it as CAST(? AS TEXT): its UTF-8 bytes when the database stores
// UTF-8, which spares the database its own conversion from UTF-16 (several times slower), else the text itself.
// A null text is bound as "", as by exec.
QVariant textValue(QSqlDatabase &db, const QString &text);
// The same with the text's UTF-8 bytes made already (text.toUtf8(), or what equals it): a save encodes only what
// typing changed.
QVariant textValue(QSqlDatabase &db, const QString &text, const QByteArray &utf8);

// Drops the kept statements; called before the connection closes.
void forgetStatements();

// The connection's own SQLite handle, for what QtSql does not offer; null while the connection is not open.
sqlite3 *handleOf(QSqlDatabase &db);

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

// Runs a query: columns(record) once with the result's columns, then row(query) on each row.
void selectEach(QSqlDatabase &db, const QString &sql, const QVariantList &binds,
    const std::function<void(const QSqlRecord &)> &columns, const std::function<void(const QSqlQuery &)> &row);

template <typename Row> QList<Row> selectRows(QSqlDatabase &db, const QString &sql, const QVariantList &binds = {})
{
    QList<Row> rows;
    QList<int> positions;
    selectEach(
        db, sql, binds, [&](const QSqlRecord &record) { positions = RowCodec::positionsIn<Row>(record); },
        [&](const QSqlQuery &query) {
            rows << RowCodec::fromValues<Row>([&](int at) { return query.value(at); }, positions);
        });
    return rows;
}

} // namespace SqlUtils

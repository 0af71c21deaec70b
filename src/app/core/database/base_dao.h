#pragma once

#include <optional>

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <qcoro/qcorotask.h>

#include "core/database/app_db.h"
#include "core/database/row_codec.h"
#include "core/database/sql_utils.h"
#include "core/database/sync.h"

// Generic access to one table. Every operation runs on the database thread in issue order; SQL failures
// arrive as DbError at the co_await. The statement text is built only from the row type's fixed column list.
template <typename Row> class BaseDao
{
public:
    virtual ~BaseDao() = default;

    QString tbName() const { return QString::fromLatin1(Row::tableName); }

    // The row with that id, whatever its mark ("del" included).
    QCoro::Task<std::optional<Row>> query(QString id) const
    {
        co_return co_await AppDb::run([sql = selectSql(QStringLiteral(" WHERE id = ?")), id](QSqlDatabase &db) {
            const QList<Row> rows = SqlUtils::selectRows<Row>(db, sql, {id});
            return rows.isEmpty() ? std::optional<Row>() : std::optional<Row>(rows.first());
        });
    }

    // A plain INSERT of every column (an existing id fails), then the stored row re-read.
    QCoro::Task<std::optional<Row>> insert(Row row) const
    {
        co_return co_await AppDb::run(
            [insertSql = insertSql(), sql = selectSql(QStringLiteral(" WHERE id = ?")), row](QSqlDatabase &db) {
                SqlUtils::exec(db, insertSql, RowCodec::values(row));
                const QList<Row> rows = SqlUtils::selectRows<Row>(db, sql, {row.id});
                return rows.isEmpty() ? std::optional<Row>() : std::optional<Row>(rows.first());
            });
    }

    // Writes every column of the row by its id; true when a row changed.
    QCoro::Task<bool> update(Row row) const
    {
        co_return co_await AppDb::run([sql = updateSql(), row](QSqlDatabase &db) {
            QVariantList binds = RowCodec::values(row);
            binds << row.id;
            return SqlUtils::exec(db, sql, binds).numRowsAffected() > 0;
        });
    }

    // Removes the row whatever its mark.
    QCoro::Task<> remove(Row row) const
    {
        co_await AppDb::run([sql = QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(tbName()), id = row.id](
                                QSqlDatabase &db) { SqlUtils::exec(db, sql, {id}); });
    }

    QCoro::Task<> resetSync(QString id) const
    {
        co_await AppDb::run([sql = QStringLiteral("UPDATE %1 SET sync = '' WHERE id = ?").arg(tbName()), id](
                                QSqlDatabase &db) { SqlUtils::exec(db, sql, {id}); });
    }

    // Id, mark and update time of every row, "del" rows included, in the table's natural order.
    QCoro::Task<QList<Sync>> querySyncs() const
    {
        co_return co_await AppDb::run([sql = QStringLiteral("SELECT id, sync, updateTime FROM %1").arg(tbName())](
                                          QSqlDatabase &db) {
            QList<Sync> syncs;
            for (const QSqlRecord &record : SqlUtils::select(db, sql)) {
                syncs << Sync{RowCodec::readText(record.value(0), "id"), RowCodec::readText(record.value(1), "sync"),
                    RowCodec::readInteger(record.value(2), "updateTime")};
            }
            return syncs;
        });
    }

    // The rows waiting to be sent, "del" rows included.
    QCoro::Task<QList<Row>> querySyncData() const { return selectList(QStringLiteral(" WHERE ") + SqlUtils::marked); }

    QCoro::Task<bool> needPush() const
    {
        const qint64 count = co_await selectInt(
            QStringLiteral("SELECT COUNT(0) FROM %1 WHERE %2").arg(tbName(), QLatin1String(SqlUtils::marked)));
        co_return count > 0;
    }

    QCoro::Task<> deleteAllRecords() const
    {
        co_await AppDb::run(
            [sql = QStringLiteral("DELETE FROM ") + tbName()](QSqlDatabase &db) { SqlUtils::exec(db, sql); });
    }

    Row fromJson(const QVariantMap &map) const { return RowCodec::fromMap<Row>(map); }
    QVariantMap toJson(const Row &row) const { return RowCodec::toMap(row); }
    QList<Row> fromJsonArray(const QVariantList &maps) const { return RowCodec::fromMapList<Row>(maps); }

protected:
    QString selectSql(const QString &tail) const { return QStringLiteral("SELECT * FROM ") + tbName() + tail; }

    // "SELECT * FROM table" followed by tail (code-only text); values bound in order.
    QCoro::Task<QList<Row>> selectList(QString tail, QVariantList binds = {}) const
    {
        co_return co_await AppDb::run(
            [sql = selectSql(tail), binds](QSqlDatabase &db) { return SqlUtils::selectRows<Row>(db, sql, binds); });
    }

    QCoro::Task<std::optional<Row>> selectFirst(QString tail, QVariantList binds = {}) const
    {
        const QList<Row> rows = co_await selectList(tail + QStringLiteral(" LIMIT 1"), binds);
        co_return rows.isEmpty() ? std::optional<Row>() : std::optional<Row>(rows.first());
    }

    // COUNT, SUM, MAX and MIN: 0 when the selection is empty.
    QCoro::Task<qint64> selectInt(QString sql, QVariantList binds = {}) const
    {
        co_return co_await AppDb::run([sql, binds](QSqlDatabase &db) { return SqlUtils::selectInt(db, sql, binds); });
    }

    QCoro::Task<qint64> maxSeq() const { return selectInt(QStringLiteral("SELECT MAX(seq) FROM ") + tbName()); }

    static QString likePattern(const QString &key) { return QLatin1Char('%') + key + QLatin1Char('%'); }

    // "(a LIKE ? OR b LIKE ?)" for the columns, the pattern of key bound once per column. LIKE ends its pattern
    // at a U+0000, so a key holding one would match everything: such a key is looked for whole with instr().
    static QString containsKey(const QStringList &columns, const QString &key, QVariantList &binds)
    {
        const bool whole = key.contains(QChar(u'\0'));
        QStringList tests;
        for (const QString &column : columns) {
            tests << (whole ? QStringLiteral("instr(%1, ?) > 0") : QStringLiteral("%1 LIKE ?")).arg(column);
            binds << (whole ? key : likePattern(key));
        }
        return QLatin1Char('(') + tests.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    }

private:
    QString insertSql() const
    {
        const QStringList names = RowCodec::columnNames<Row>();
        QStringList marks;
        for (qsizetype i = 0; i < names.size(); ++i)
            marks << QStringLiteral("?");
        return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(tbName(), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    }

    QString updateSql() const
    {
        QStringList sets;
        for (const QString &name : RowCodec::columnNames<Row>())
            sets << name + QStringLiteral(" = ?");
        return QStringLiteral("UPDATE %1 SET %2 WHERE id = ?").arg(tbName(), sets.join(QStringLiteral(", ")));
    }
};

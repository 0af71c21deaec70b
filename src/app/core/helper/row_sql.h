#pragma once

#include <optional>

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "core/database/base.h"
#include "core/database/row_codec.h"
#include "core/database/sql_utils.h"

// Row statements for code that already runs on the database thread (inside AppDb::run). The domain operations
// put a read and its write into one job, so nothing issued in between can slip between them.
namespace RowSql {

template <typename Row> QString table()
{
    return QString::fromLatin1(Row::tableName);
}

// "SELECT * FROM table" + tail (code-only text), values bound in order.
template <typename Row> QList<Row> select(QSqlDatabase &db, const QString &tail, const QVariantList &binds = {})
{
    return SqlUtils::selectRows<Row>(db, QStringLiteral("SELECT * FROM ") + table<Row>() + tail, binds);
}

// The row with that id whatever its mark.
template <typename Row> std::optional<Row> find(QSqlDatabase &db, const QString &id)
{
    const QList<Row> rows = select<Row>(db, QStringLiteral(" WHERE id = ?"), {id});
    return rows.isEmpty() ? std::optional<Row>() : std::optional<Row>(rows.first());
}

template <typename Row> void insert(QSqlDatabase &db, const Row &row)
{
    static const QString sql = [] {
        const QStringList names = RowCodec::columnNames<Row>();
        QStringList marks;
        for (qsizetype i = 0; i < names.size(); ++i)
            marks << QStringLiteral("?");
        return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(table<Row>(), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    }();
    SqlUtils::exec(db, sql, RowCodec::values(row));
}

// Writes every column by id; true when a row changed.
template <typename Row> bool write(QSqlDatabase &db, const Row &row)
{
    static const QString sql = [] {
        QStringList sets;
        for (const QString &name : RowCodec::columnNames<Row>())
            sets << name + QStringLiteral(" = ?");
        return QStringLiteral("UPDATE %1 SET %2 WHERE id = ?").arg(table<Row>(), sets.join(QStringLiteral(", ")));
    }();
    QVariantList binds = RowCodec::values(row);
    binds << row.id;
    return SqlUtils::exec(db, sql, binds).numRowsAffected() > 0;
}

// A long text column that a row was read without (its value never passed through this program): whether the
// new row's value differs from the stored one, and the new value as SqlUtils::textValue gives it.
template <typename Row> struct UnreadText
{
    QString Row::*column = nullptr;
    bool changed = false;
    QVariant value;
};

// The UPDATE by id of the columns whose bits are set in mask (bit i for column i), those in bytes bound as
// SqlUtils::textValue; kept per column set, as a sync writes the same few sets thousands of times.
template <typename Row> const QString &updateColumnsSql(quint32 mask, quint32 bytes)
{
    thread_local QHash<quint64, QString> t_texts;
    const quint64 key = quint64(mask) | (quint64(bytes) << 32);
    auto it = t_texts.find(key);
    if (it == t_texts.end()) {
        const QStringList names = RowCodec::columnNames<Row>();
        QStringList sets;
        for (qsizetype i = 0; i < names.size(); ++i) {
            if (mask & (1u << i))
                sets << names.at(i)
                        + (bytes & (1u << i) ? QStringLiteral(" = CAST(? AS TEXT)") : QStringLiteral(" = ?"));
        }
        it = t_texts.insert(
            key, QStringLiteral("UPDATE %1 SET %2 WHERE id = ?").arg(table<Row>(), sets.join(QStringLiteral(", "))));
    }
    return *it;
}

// Writes only the columns in which row differs from stored (the row as read in the same job), by id: an index
// whose columns did not change is left alone. Nothing is written when no column differs. stored may lack the
// unread column.
template <typename Row>
void writeChanged(QSqlDatabase &db, const Row &stored, const Row &row, const UnreadText<Row> &unread = {})
{
    const auto &columns = Row::columns();
    Q_ASSERT(columns.size() <= 32);
    quint32 mask = 0;
    quint32 bytes = 0;
    QVariantList binds;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        std::visit(
            [&](auto member) {
                if constexpr (std::is_same_v<decltype(member), QString Row::*>) {
                    if (member == unread.column) {
                        if (unread.changed) {
                            mask |= 1u << i;
                            bytes |= 1u << i;
                            binds << unread.value;
                        }
                        return;
                    }
                }
                if (stored.*member != row.*member) {
                    mask |= 1u << i;
                    binds << QVariant::fromValue(row.*member);
                }
            },
            columns.at(i).member);
    }
    if (mask == 0)
        return;
    binds << stored.id;
    SqlUtils::exec(db, updateColumnsSql<Row>(mask, bytes), binds);
}

template <typename Row> void erase(QSqlDatabase &db, const QString &id)
{
    SqlUtils::exec(db, QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(table<Row>()), {id});
}

// MAX and MIN of seq over the whole table, "del" rows included; 0 for an empty table.
template <typename Row> qint64 maxSeq(QSqlDatabase &db)
{
    return SqlUtils::selectInt(db, QStringLiteral("SELECT MAX(seq) FROM ") + table<Row>());
}

template <typename Row> qint64 minSeq(QSqlDatabase &db)
{
    return SqlUtils::selectInt(db, QStringLiteral("SELECT MIN(seq) FROM ") + table<Row>());
}

// A new row's head: mark "add", both times now.
inline void stampNew(Base &row, const QString &id, qint64 now)
{
    row.id = id;
    row.sync = SyncMark::add;
    row.createTime = now;
    row.updateTime = now;
}

// Saving a changed row: "" becomes "update"; "add", "update" and "del" stay as they are.
inline void markChanged(Base &row, qint64 now)
{
    if (row.sync.isEmpty())
        row.sync = SyncMark::update;
    row.updateTime = now;
}

template <typename Row> struct Patched
{
    std::optional<Row> before; // the stored row, none when the id is not stored
    std::optional<Row> after;  // the row as written; equal to before when nothing changed

    bool changed() const { return before && after && !(*before == *after); }
};

// Applies change(Row &) to a row just read from the table and writes it back only when a stored field changed;
// the mark follows the stored row, never the caller's copy, so a deleted row stays deleted.
template <typename Row, typename F> Patched<Row> patchStored(QSqlDatabase &db, const Row &stored, qint64 now, F change)
{
    Patched<Row> result;
    result.before = stored;
    Row row = stored;
    change(row);
    row.id = stored.id;
    row.sync = stored.sync;
    row.createTime = stored.createTime;
    row.updateTime = stored.updateTime;
    if (row == stored) {
        result.after = row;
        return result;
    }
    markChanged(row, now);
    // Only the changed columns: a rename does not write a chapter's text again.
    writeChanged(db, stored, row);
    result.after = row;
    return result;
}

// The same for the row stored under the id; nothing happens when it is not stored.
template <typename Row, typename F> Patched<Row> patch(QSqlDatabase &db, const QString &id, qint64 now, F change)
{
    const std::optional<Row> stored = find<Row>(db, id);
    if (!stored)
        return Patched<Row>();
    return patchStored(db, *stored, now, std::move(change));
}

// Writes each listed row's position (0, 1, ...) into seq where the stored seq differs. The list usually comes
// from a screen that was open for a while: rows deleted meanwhile (gone, or marked "del") are skipped and keep
// their seq and time. Returns how many rows changed.
template <typename Row> int writePositions(QSqlDatabase &db, const QStringList &ids, qint64 now)
{
    int changed = 0;
    for (qsizetype i = 0; i < ids.size(); ++i) {
        const std::optional<Row> stored = find<Row>(db, ids.at(i));
        if (!stored || stored->sync == SyncMark::del)
            continue;
        if (patchStored<Row>(db, *stored, now, [i](Row &row) { row.seq = i; }).changed())
            ++changed;
    }
    return changed;
}

} // namespace RowSql

#include "core/sync/sync_helper.h"

#include "core/database/sql_utils.h"
#include "core/helper/history_helper.h"

namespace {

// Rows waiting to be sent, "del" rows included.
template <typename Row> QList<Row> changedRows(QSqlDatabase &db)
{
    return RowSql::select<Row>(db, QStringLiteral(" WHERE sync != ''"));
}

template <typename Row> QList<Sync> rowStates(QSqlDatabase &db)
{
    QList<Sync> syncs;
    for (const QSqlRecord &record :
        SqlUtils::select(db, QStringLiteral("SELECT id, sync, updateTime FROM ") + RowSql::table<Row>())) {
        syncs << Sync{RowCodec::readText(record.value(0), "id"), RowCodec::readText(record.value(1), "sync"),
            RowCodec::readInteger(record.value(2), "updateTime")};
    }
    return syncs;
}

// A deleted article or recycle-bin row travels without its text; the server only needs to know it is gone.
template <typename Row> void emptyDeletedTexts(QList<Row> &rows)
{
    if constexpr (std::is_same_v<Row, Article> || std::is_same_v<Row, Recycle>) {
        for (Row &row : rows) {
            if (row.sync == SyncMark::del)
                row.text.clear();
        }
    }
}

} // namespace

QCoro::Task<bool> SyncHelper::checkDbNeedPush()
{
    co_return co_await AppDb::run([](QSqlDatabase &db) {
        bool found = false;
        forEachSyncTable([&]<typename Row>(std::type_identity<Row>) {
            if (!found)
                found = SqlUtils::selectInt(
                            db, QStringLiteral("SELECT COUNT(0) FROM %1 WHERE sync != ''").arg(RowSql::table<Row>()))
                    > 0;
        });
        return found;
    });
}

QCoro::Task<SyncRequest> SyncHelper::collect()
{
    co_return co_await AppDb::run([](QSqlDatabase &db) {
        SyncRequest request;
        forEachSyncTable([&]<typename Row>(std::type_identity<Row>) {
            request.sent.rows<Row>() = changedRows<Row>(db);
            QList<Row> message = request.sent.rows<Row>();
            emptyDeletedTexts(message);
            request.message.data.rows<Row>() = std::move(message);
            request.message.syncs.of<Row>() = rowStates<Row>(db);
        });
        return request;
    });
}

template <typename Row> void SyncHelper::syncToLocalOn(QSqlDatabase &db, const QList<Row> &rows, qint64 now)
{
    for (Row row : rows) {
        const QString instruction = row.sync;
        row.sync = SyncMark::none;
        const std::optional<Row> stored = RowSql::find<Row>(db, row.id);
        if (stored && !stored->sync.isEmpty())
            continue;
        if (instruction == SyncMark::del) {
            if (stored)
                RowSql::erase<Row>(db, row.id);
        } else if (instruction == SyncMark::add) {
            RowSql::insert(db, row);
        } else if (instruction == SyncMark::update) {
            if (!stored)
                continue;
            if constexpr (std::is_same_v<Row, Article>) {
                if (stored->text != row.text)
                    HistoryHelper::checkAndInsertOn(db, true, *stored, now);
            }
            RowSql::write(db, row);
        }
    }
}

QCoro::Task<> SyncHelper::applyExchange(SyncTableData sent, SyncTableData answer)
{
    const qint64 now = TimeUtils::now();
    co_await AppDb::run([sent = std::move(sent), answer = std::move(answer), now](QSqlDatabase &db) {
        // One transaction for speed; it is committed even when a row fails, since what was applied before the
        // failing row stays (the next exchange brings the rest).
        SqlUtils::exec(db, QStringLiteral("BEGIN IMMEDIATE"));
        try {
            forEachSyncTable([&]<typename Row>(std::type_identity<Row>) { resetSyncOn(db, sent.rows<Row>()); });
            forEachSyncTable(
                [&]<typename Row>(std::type_identity<Row>) { syncToLocalOn(db, answer.rows<Row>(), now); });
        } catch (...) {
            QSqlQuery commit(db);
            commit.exec(QStringLiteral("COMMIT"));
            throw;
        }
        SqlUtils::exec(db, QStringLiteral("COMMIT"));
    });
}

template void SyncHelper::syncToLocalOn<Group>(QSqlDatabase &, const QList<Group> &, qint64);
template void SyncHelper::syncToLocalOn<Book>(QSqlDatabase &, const QList<Book> &, qint64);
template void SyncHelper::syncToLocalOn<Volume>(QSqlDatabase &, const QList<Volume> &, qint64);
template void SyncHelper::syncToLocalOn<Article>(QSqlDatabase &, const QList<Article> &, qint64);
template void SyncHelper::syncToLocalOn<Recycle>(QSqlDatabase &, const QList<Recycle> &, qint64);
template void SyncHelper::syncToLocalOn<Stat>(QSqlDatabase &, const QList<Stat> &, qint64);

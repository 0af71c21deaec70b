#include "core/sync/sync_helper.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include "core/database/sql_utils.h"
#include "core/helper/article_head.h"
#include "core/helper/history_helper.h"
#include "core/helper/recycle_helper.h"

namespace {

// Rows waiting to be sent, "del" rows included.
template <typename Row> QList<Row> changedRows(QSqlDatabase &db)
{
    return RowSql::select<Row>(db, QStringLiteral(" WHERE ") + SqlUtils::marked);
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

// The answer's "update" of one article, the bulk of a large answer: the stored text is compared, kept as a forced
// snapshot and replaced inside the database, never read into this program.
void updateArticleOn(QSqlDatabase &db, const Article &row, qint64 now)
{
    const QVariant text = SqlUtils::textValue(db, row.text);
    const std::optional<ArticleHead> stored
        = ArticleHead::findOn(db, row.id, text, ArticleHead::Rule::ForcedWhenChanged, now);
    // Missing, or changed here while the exchange was in flight: left as it is.
    if (!stored || !stored->row.sync.isEmpty())
        return;
    if (stored->keepsText)
        HistoryHelper::copyStoredTextOn(db, row.id, now, stored->fullHistory);
    RowSql::writeChanged(db, stored->row, row, RowSql::UnreadText<Article>{&Article::text, !stored->sameText, text});
}

} // namespace

QCoro::Task<bool> SyncHelper::checkDbNeedPush()
{
    co_return co_await AppDb::run([](QSqlDatabase &db) {
        bool found = false;
        forEachSyncTable([&]<typename Row>(std::type_identity<Row>) {
            if (!found)
                found = SqlUtils::selectInt(db,
                            QStringLiteral("SELECT COUNT(0) FROM %1 WHERE %2")
                                .arg(RowSql::table<Row>(), QLatin1String(SqlUtils::marked)))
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

SyncHelper::KeptTexts SyncHelper::keptTextsOn(QSqlDatabase &db, const QList<Article> &answer)
{
    KeptTexts kept;
    for (const Article &row : answer) {
        if (row.sync != SyncMark::del)
            continue;
        const std::optional<Article> stored = RowSql::find<Article>(db, row.id);
        if (!stored || (stored->sync != SyncMark::add && stored->sync != SyncMark::update))
            continue;
        const std::optional<Book> book = RowSql::find<Book>(db, stored->bookId);
        kept.insert(row.id, book ? book->name : QString());
    }
    return kept;
}

template <typename Row>
int SyncHelper::syncToLocalOn(QSqlDatabase &db, const QList<Row> &rows, qint64 now, const KeptTexts &kept)
{
    int binned = 0;
    for (Row row : rows) {
        const QString instruction = row.sync;
        row.sync = SyncMark::none;
        if constexpr (std::is_same_v<Row, Article>) {
            if (instruction == SyncMark::update) {
                updateArticleOn(db, row, now);
                continue;
            }
        }
        const std::optional<Row> stored = RowSql::find<Row>(db, row.id);
        bool keepText = false;
        if constexpr (std::is_same_v<Row, Article>)
            keepText = stored && instruction == SyncMark::del && kept.contains(row.id);
        if (stored && !stored->sync.isEmpty() && !keepText)
            continue;
        if (instruction == SyncMark::del) {
            if (!stored)
                continue;
            if constexpr (std::is_same_v<Row, Article>) {
                if (keepText) {
                    RecycleHelper::insertOn(db, *stored, kept.value(row.id), now);
                    ++binned;
                }
            }
            RowSql::erase<Row>(db, row.id);
        } else if (instruction == SyncMark::add) {
            RowSql::insert(db, row);
        } else if (instruction == SyncMark::update) {
            if (!stored)
                continue;
            RowSql::writeChanged(db, *stored, row);
        }
    }
    return binned;
}

QCoro::Task<int> SyncHelper::applyExchange(SyncTableData sent, SyncTableData answer)
{
    const qint64 now = TimeUtils::now();
    co_return co_await AppDb::run([sent = std::move(sent), answer = std::move(answer), now](QSqlDatabase &db) {
        // One transaction for speed; it is committed even when a row fails, since what was applied before the
        // failing row stays (the next exchange brings the rest).
        SqlUtils::exec(db, QStringLiteral("BEGIN IMMEDIATE"));
        int binned = 0;
        try {
            // Read before the sent marks are reset: a mark still set then is a change the server has not taken.
            const KeptTexts kept = keptTextsOn(db, answer.rows<Article>());
            forEachSyncTable([&]<typename Row>(std::type_identity<Row>) { resetSyncOn(db, sent.rows<Row>()); });
            forEachSyncTable([&]<typename Row>(std::type_identity<Row>) {
                binned += syncToLocalOn(db, answer.rows<Row>(), now, kept);
            });
        } catch (...) {
            QSqlQuery commit(db);
            commit.exec(QStringLiteral("COMMIT"));
            throw;
        }
        SqlUtils::exec(db, QStringLiteral("COMMIT"));
        return binned;
    });
}

template int SyncHelper::syncToLocalOn<Group>(QSqlDatabase &, const QList<Group> &, qint64, const KeptTexts &);
template int SyncHelper::syncToLocalOn<Book>(QSqlDatabase &, const QList<Book> &, qint64, const KeptTexts &);
template int SyncHelper::syncToLocalOn<Volume>(QSqlDatabase &, const QList<Volume> &, qint64, const KeptTexts &);
template int SyncHelper::syncToLocalOn<Article>(QSqlDatabase &, const QList<Article> &, qint64, const KeptTexts &);
template int SyncHelper::syncToLocalOn<Recycle>(QSqlDatabase &, const QList<Recycle> &, qint64, const KeptTexts &);
template int SyncHelper::syncToLocalOn<Stat>(QSqlDatabase &, const QList<Stat> &, qint64, const KeptTexts &);

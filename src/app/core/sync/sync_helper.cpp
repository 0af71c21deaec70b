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
// snapshot and replaced inside the database, never read into this program. True when it meets an unsaved text of
// the article that differs from the incoming one: the incoming text is then kept as a snapshot too, since the
// unsaved text replaces it once stored and no timed snapshot follows the forced one so soon.
bool updateArticleOn(QSqlDatabase &db, const Article &row, qint64 now, const ArticleUnsaved::Map &unsaved)
{
    const QVariant text = SqlUtils::textValue(db, row.text);
    const std::optional<ArticleHead> stored
        = ArticleHead::findOn(db, row.id, text, ArticleHead::Rule::ForcedWhenChanged, now);
    if (!stored)
        return false;
    const auto typed = unsaved.constFind(row.id);
    const bool meets = !stored->sameText && typed != unsaved.cend() && !typed->text.isNull() && typed->text != row.text;
    // First, so that a snapshot that cannot be written leaves the row as it was; a moment after the stored text's
    // snapshot, so that the history lists it as the newer of the two.
    if (meets)
        HistoryHelper::checkAndInsertOn(db, true, row, now + 1);
    // A row changed here while the exchange was in flight is left as it is.
    if (stored->row.sync.isEmpty()) {
        if (stored->keepsText)
            HistoryHelper::copyStoredTextOn(db, row.id, now, stored->fullHistory || meets);
        RowSql::writeChanged(
            db, stored->row, row, RowSql::UnreadText<Article>{&Article::text, !stored->sameText, text});
    }
    return meets;
}

Article withoutText(Article row)
{
    row.text.clear();
    return row;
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

SyncHelper::KeptTexts SyncHelper::keptTextsOn(
    QSqlDatabase &db, const QList<Article> &answer, const ArticleUnsaved::Map &unsaved)
{
    KeptTexts kept;
    for (const Article &row : answer) {
        if (row.sync != SyncMark::del)
            continue;
        const std::optional<Article> stored = RowSql::find<Article>(db, row.id);
        const auto typed = unsaved.constFind(row.id);
        const bool isUnsaved = stored && !stored->isDeleted() && typed != unsaved.cend();
        if (!stored || (stored->sync != SyncMark::add && stored->sync != SyncMark::update && !isUnsaved))
            continue;
        const std::optional<Book> book = RowSql::find<Book>(db, stored->bookId);
        kept.insert(row.id,
            KeptText{isUnsaved ? typed->appliedTo(*stored) : *stored, book ? book->name : QString(), isUnsaved});
    }
    return kept;
}

template <typename Row>
int SyncHelper::syncToLocalOn(QSqlDatabase &db, const QList<Row> &rows, qint64 now, const KeptTexts &kept,
    const ArticleUnsaved::Map &unsaved, QStringList *met)
{
    int binned = 0;
    for (Row row : rows) {
        const QString instruction = row.sync;
        row.sync = SyncMark::none;
        if constexpr (std::is_same_v<Row, Article>) {
            if (instruction == SyncMark::update) {
                if (updateArticleOn(db, row, now, unsaved) && met)
                    *met << row.id;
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
                    const KeptText text = kept.value(row.id);
                    RecycleHelper::insertOn(db, text.row, text.bookName, now);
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

QCoro::Task<SyncHelper::Applied> SyncHelper::applyExchange(
    SyncTableData sent, SyncTableData answer, ArticleUnsaved::Map unsaved)
{
    const qint64 now = TimeUtils::now();
    co_return co_await AppDb::run(
        [sent = std::move(sent), answer = std::move(answer), unsaved = std::move(unsaved), now](QSqlDatabase &db) {
            // One transaction for speed; it is committed even when a row fails, since what was applied before the
            // failing row stays (the next exchange brings the rest).
            SqlUtils::exec(db, QStringLiteral("BEGIN IMMEDIATE"));
            Applied applied;
            try {
                // Read before the sent marks are reset: a mark still set then is a change the server has not taken.
                const KeptTexts kept = keptTextsOn(db, answer.rows<Article>(), unsaved);
                forEachSyncTable([&]<typename Row>(std::type_identity<Row>) { resetSyncOn(db, sent.rows<Row>()); });
                QStringList met;
                forEachSyncTable([&]<typename Row>(std::type_identity<Row>) {
                    applied.keptInBin += syncToLocalOn(db, answer.rows<Row>(), now, kept, unsaved, &met);
                });
                for (auto it = kept.cbegin(); it != kept.cend(); ++it) {
                    if (it->unsaved && !ArticleHead::findRowOn(db, it.key()))
                        applied.unsavedInBin << withoutText(it->row);
                }
                for (const QString &id : met) {
                    if (const std::optional<Article> row = ArticleHead::findRowOn(db, id))
                        applied.unsavedMet << *row;
                }
            } catch (...) {
                QSqlQuery commit(db);
                commit.exec(QStringLiteral("COMMIT"));
                throw;
            }
            SqlUtils::exec(db, QStringLiteral("COMMIT"));
            return applied;
        });
}

template int SyncHelper::syncToLocalOn<Group>(
    QSqlDatabase &, const QList<Group> &, qint64, const KeptTexts &, const ArticleUnsaved::Map &, QStringList *);
template int SyncHelper::syncToLocalOn<Book>(
    QSqlDatabase &, const QList<Book> &, qint64, const KeptTexts &, const ArticleUnsaved::Map &, QStringList *);
template int SyncHelper::syncToLocalOn<Volume>(
    QSqlDatabase &, const QList<Volume> &, qint64, const KeptTexts &, const ArticleUnsaved::Map &, QStringList *);
template int SyncHelper::syncToLocalOn<Article>(
    QSqlDatabase &, const QList<Article> &, qint64, const KeptTexts &, const ArticleUnsaved::Map &, QStringList *);
template int SyncHelper::syncToLocalOn<Recycle>(
    QSqlDatabase &, const QList<Recycle> &, qint64, const KeptTexts &, const ArticleUnsaved::Map &, QStringList *);
template int SyncHelper::syncToLocalOn<Stat>(
    QSqlDatabase &, const QList<Stat> &, qint64, const KeptTexts &, const ArticleUnsaved::Map &, QStringList *);

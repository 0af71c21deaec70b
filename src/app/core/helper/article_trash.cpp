/*
 * Moves live articles to the recycle bin, singly or with their volume or book. Volume and book
 * removal select live rows in catalogue order and pass each one to the same binning function,
 * which rechecks the row and reports whether it moved. Containers are deleted after their
 * articles, and one time value is handed to every step of a removal.
 */
#include "core/helper/article_trash.h"

#include "core/database/sql_utils.h"
#include "core/helper/history_helper.h"
#include "core/helper/recycle_helper.h"
#include "core/helper/row_sql.h"
#include "core/sync/sync_helper.h"

namespace {

QString byPositionWhere(const QString &conditions)
{
    // The conditions are joined without parentheses, so pass only terms linked by AND; a top-level
    // OR would slip past the live test.
    return QStringLiteral(" WHERE ") + conditions + QStringLiteral(" AND ") + SqlUtils::live + SqlUtils::byPosition;
}

QString storedBookName(QSqlDatabase &db, const QString &bookId)
{
    const std::optional<Book> book = RowSql::find<Book>(db, bookId);
    return book ? book->name : QString();
}

} // namespace

// The row is read before anything is deleted, and the bin copy is built from that reading. The
// writer's unsaved parts go only into the bin copy; the caller gets back the row as it was stored.
std::optional<Article> ArticleTrash::binArticle(
    QSqlDatabase &db, const QString &articleId, const QString &bookName, qint64 now, const ArticleUnsaved::Map &unsaved)
{
    const std::optional<Article> stored = RowSql::find<Article>(db, articleId);
    // A second call for the same id stops here, so no article gets two bin rows or is counted
    // twice.
    if (!stored || stored->isDeleted())
        return std::nullopt;
    HistoryHelper::removeAllOn(db, articleId, now);
    SyncHelper::deleteRecord<Article>(db, articleId, now);
    const auto typed = unsaved.constFind(articleId);
    RecycleHelper::insertOn(db, typed == unsaved.cend() ? *stored : typed->appliedTo(*stored), bookName, now);
    return stored;
}

std::optional<Article> ArticleTrash::binArticle(
    QSqlDatabase &db, const QString &articleId, qint64 now, const ArticleUnsaved::Map &unsaved)
{
    const std::optional<Article> stored = RowSql::find<Article>(db, articleId);
    if (!stored)
        return std::nullopt;
    // Only the book's name is looked up here; the called overload reads the row again and rejects
    // a deleted one.
    return binArticle(db, articleId, storedBookName(db, stored->bookId), now, unsaved);
}

ArticleTrash::VolumeRemoval ArticleTrash::removeVolume(
    QSqlDatabase &db, const QString &volumeId, const QString &bookName, qint64 now, const ArticleUnsaved::Map &unsaved)
{
    VolumeRemoval removal;
    removal.volume = RowSql::find<Volume>(db, volumeId);
    // Without the volume row there is no book id to select by, so nothing is touched.
    if (!removal.volume)
        return removal;
    const QList<Article> chapters
        = RowSql::select<Article>(db, byPositionWhere(QStringLiteral("bookId = ? AND type = ? AND volumeId = ?")),
            {removal.volume->bookId, ArticleType::chapter, volumeId});
    for (const Article &chapter : chapters) {
        // Counts only rows that really moved, not rows selected.
        if (binArticle(db, chapter.id, bookName, now, unsaved))
            ++removal.binnedArticles;
    }
    SyncHelper::deleteRecord<Volume>(db, volumeId, now);
    return removal;
}

ArticleTrash::BookRemoval ArticleTrash::removeBook(
    QSqlDatabase &db, const QString &bookId, qint64 now, const ArticleUnsaved::Map &unsaved)
{
    BookRemoval removal;
    removal.book = RowSql::find<Book>(db, bookId);
    // A missing book does not stop the removal: its remaining articles are still binned, with an
    // empty book name.
    const QString bookName = removal.book ? removal.book->name : QString();
    // Each list is fully read before binAll deletes from it. The next select sees only what is
    // still live, so the broad sweep at the end cannot pick up articles binned earlier.
    auto binAll = [&](const QList<Article> &articles) {
        for (const Article &article : articles) {
            if (binArticle(db, article.id, bookName, now, unsaved))
                ++removal.binnedArticles;
        }
    };

    binAll(RowSql::select<Article>(db, byPositionWhere(QStringLiteral("bookId = ? AND type = ? AND volumeId = ?")),
        {bookId, ArticleType::relate, QString()}));
    const QList<Volume> volumes = RowSql::select<Volume>(db, byPositionWhere(QStringLiteral("bookId = ?")), {bookId});
    // Only the count is kept from each volume. Two volumes with 3 and 5 live chapters add 8.
    for (const Volume &volume : volumes)
        removal.binnedArticles += removeVolume(db, volume.id, bookName, now, unsaved).binnedArticles;
    binAll(RowSql::select<Article>(db, byPositionWhere(QStringLiteral("bookId = ? AND type = ? AND volumeId = ?")),
        {bookId, ArticleType::chapter, QString()}));
    // Whatever the steps above leave live (notes, chapters of a volume deleted earlier) would stay visible in
    // counts and searches with no way to reach it; it goes to the bin too.
    binAll(RowSql::select<Article>(db, byPositionWhere(QStringLiteral("bookId = ?")), {bookId}));

    SyncHelper::deleteRecord<Book>(db, bookId, now);
    return removal;
}

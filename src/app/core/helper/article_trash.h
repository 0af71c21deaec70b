#pragma once

#include <optional>

#include <QSqlDatabase>
#include <QString>

#include "core/database/article/article.h"
#include "core/database/book/book.h"
#include "core/database/volume/volume.h"
#include "core/helper/article_unsaved.h"

// Moving stored articles into the recycle bin, with their volume or book. Every function runs inside one
// database job; callers wrap it in a transaction, so a failure leaves every row as it was. An article found in
// unsaved goes to the bin as the writer has it (ArticleUnsaved::appliedTo), not as it is stored.
namespace ArticleTrash {

// Deletes a live article by the delete rule, removes its snapshots and adds a recycle-bin row made from the
// stored row. None, and nothing changed, when the id is not stored or the row is already deleted.
std::optional<Article> binArticle(QSqlDatabase &db, const QString &articleId, const QString &bookName, qint64 now,
    const ArticleUnsaved::Map &unsaved = {});
// The same with the name of the article's stored book ("" when the book is gone).
std::optional<Article> binArticle(
    QSqlDatabase &db, const QString &articleId, qint64 now, const ArticleUnsaved::Map &unsaved = {});

struct VolumeRemoval
{
    std::optional<Volume> volume; // as stored before, none when the row was already gone
    int binnedArticles = 0;
};

// The volume's live chapters in catalogue order, then the volume itself.
VolumeRemoval removeVolume(QSqlDatabase &db, const QString &volumeId, const QString &bookName, qint64 now,
    const ArticleUnsaved::Map &unsaved = {});

struct BookRemoval
{
    std::optional<Book> book; // as stored before, none when the row was already gone
    int binnedArticles = 0;
};

// Related notes, each live volume with its chapters, the chapters outside volumes, then every other live
// article of the book (notes, chapters of volumes already deleted), and last the book row.
BookRemoval removeBook(QSqlDatabase &db, const QString &bookId, qint64 now, const ArticleUnsaved::Map &unsaved = {});

} // namespace ArticleTrash

#pragma once

#include <optional>

#include <QFlags>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <qcoro/qcorotask.h>

#include "core/database/article/article.h"
#include "core/database/article/simple_article.h"

// The fields of an article that ArticleHelper::update may write; the others keep their stored values.
enum class ArticleField
{
    Name = 0x1,
    Type = 0x2,
    Brief = 0x4,
    BookId = 0x8,
    VolumeId = 0x10,
    Seq = 0x20,
};
Q_DECLARE_FLAGS(ArticleFields, ArticleField)
Q_DECLARE_OPERATORS_FOR_FLAGS(ArticleFields)

// Chapters, related notes and notes: create, rename, move, reorder, delete into the recycle bin, and the saving
// of a chapter's text. GUI thread; objects passed in are copies, the stored row is what changes.
class ArticleHelper final
{
public:
    // The text of a new article: the indentation of an empty first paragraph.
    static const QString newArticleText;

    // A new article after every other (seq = largest of the table + 1), as stored; none when nothing was stored.
    static QCoro::Task<std::optional<Article>> insert(
        QString type, QString name, QString bookId, QString volumeId, bool fireEvent);
    static Article insertOn(QSqlDatabase &db, const QString &type, const QString &name, const QString &bookId,
        const QString &volumeId, qint64 now);

    // Writes the given fields of the article onto the stored row (by default its name and brief, what a rename
    // edits; text goes through updateText, volume and position through moveToVolume and sort). Nothing changed:
    // nothing written, no event, no flag. Otherwise the stored mark follows the save rule (a deleted row stays
    // deleted), EventArticleUpdate when asked and the need-sync flag. Returns the stored row, none when missing.
    static QCoro::Task<std::optional<Article>> update(
        Article article, bool fireEvent, ArticleFields fields = ArticleField::Name | ArticleField::Brief);

    // Saves a chapter's text: a snapshot of the text it replaces (by the history rules), word counts from the
    // worker pool, the stored row, EventArticleUpdate, the need-sync flag and, for a chapter, today's statistics.
    // Saves of one article are applied in the order issued (ArticleSaveQueue); the task completes once this text
    // or a newer one is stored. An id that is not stored changes nothing.
    static QCoro::Task<> updateText(QString articleId, QString text);
    // Completes when every text save of the article issued so far is stored.
    static QCoro::Task<> waitForSaves(QString articleId);
    // The same for every article: run before a sign-out empties the tables, before a tab closes, before quitting.
    static QCoro::Task<> flushPendingSaves();

    // Renames the stored article (nothing when it is missing).
    static QCoro::Task<> updateTitle(QString articleId, QString name);
    // The same through the ordered queue of the article's title, as the open tab renames it: the name issued last
    // is the name stored last, and a failed rename is kept and tried again (ArticleSaveQueue).
    static QCoro::Task<> saveTitle(QString articleId, QString name);

    // Moves the article into the volume ("" = outside every volume), first (seq below every article of the
    // table) or last; fires EventMoveToVolume and starts a sync. Returns the stored row, none when missing.
    static QCoro::Task<std::optional<Article>> moveToVolume(Article article, QString volumeId, bool isFirst = false);

    // Writes each article's list position into seq; EventArticleSort with the first article's book and type when
    // the list is not empty; the need-sync flag when something changed. Returns the list with the new positions.
    static QCoro::Task<QList<Article>> sort(QList<Article> articles);

    // Moves the stored article into the recycle bin (its snapshots go, the row follows the delete rule), after
    // its pending text saves. A text of it kept after a failed save is asked about first (ArticleCloseGuard::
    // mayDelete) and, unless the writer lets it go, is what the bin keeps. False, and nothing changed, when it is
    // missing or already deleted, or the writer keeps it.
    static QCoro::Task<bool> remove(Article article, bool fireEvent);

    // Replaces every occurrence of from by to in the names and texts of every live article of the book, each
    // change going through updateTitle and updateText; in a name or text kept after a failed save (what the
    // writer has), not in the older stored one. Refuses an empty from (false, nothing touched).
    static QCoro::Task<bool> replaceWithBook(QString bookId, QString from, QString to);

    static QCoro::Task<std::optional<Article>> queryById(QString id);
    // The stored row without its text (left empty), for whoever holds the text already: an open tab after its
    // saves. Whatever its mark; none when missing.
    static QCoro::Task<std::optional<Article>> queryWithoutText(QString id);
    static QCoro::Task<QList<SimpleArticle>> querySimpleArticles(QString type, QString bookId, QString volumeId);
    static QCoro::Task<QList<Article>> queryArticles(QString type, QString bookId, QString volumeId);
    static QCoro::Task<QList<Article>> searchKey(std::optional<QString> bookId, QString key, QString type);

    // "章节", "相关", "笔记" or "".
    static QString getTypeStr(const QString &type);
    // The details text of an article.
    static QString queryArticleInfo(const Article &article);

private:
    ArticleHelper() = delete;
};

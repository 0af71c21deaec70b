#pragma once

#include <optional>

#include "core/database/article/article.h"
#include "core/database/article/simple_article.h"
#include "core/database/base_dao.h"

class ArticleDao final : public BaseDao<Article>
{
public:
    // Live articles of a book with that type and volume ("" = outside every volume), by position, without text.
    QCoro::Task<QList<SimpleArticle>> querySimpleArticles(QString type, QString bookId, QString volumeId) const;
    // The same for every volume of the book at once, by volume id, then by position within each volume.
    QCoro::Task<QList<SimpleArticle>> querySimpleArticlesOfBook(QString type, QString bookId) const;
    QCoro::Task<QList<Article>> queryArticles(QString type, QString bookId, QString volumeId) const;
    // Every live article of the book, of any type and volume.
    QCoro::Task<QList<Article>> queryArticlesNoOrder(QString bookId) const;
    QCoro::Task<qint64> queryCount(QString bookId, QString type) const;
    // Sum of the chapters' text words (onlyText) or of all their words.
    QCoro::Task<qint64> queryWordsOfBook(QString bookId, bool onlyText) const;
    QCoro::Task<qint64> queryWordsOfVolume(QString bookId, QString volumeId, bool onlyText) const;
    QCoro::Task<qint64> queryMaxSeq() const;
    QCoro::Task<qint64> queryMinSeq() const;
    // Live articles of that type whose name or text contains the key, by book, volume and position, at most 200.
    QCoro::Task<QList<Article>> searchKey(std::optional<QString> bookId, QString key, QString type) const;
};

#include "core/database/article/article_dao.h"

namespace {

const QString s_simpleColumns
    = QStringLiteral("SELECT id, name, type, bookId, volumeId, wordsNumAll, wordsNumText FROM tb_article");

QString wordsColumn(bool onlyText)
{
    return onlyText ? QStringLiteral("wordsNumText") : QStringLiteral("wordsNumAll");
}

} // namespace

QCoro::Task<QList<SimpleArticle>> ArticleDao::querySimpleArticles(QString type, QString bookId, QString volumeId) const
{
    const QString sql = s_simpleColumns + QStringLiteral(" WHERE bookId = ? AND type = ? AND volumeId = ? AND ")
        + SqlUtils::live + SqlUtils::byPosition;
    co_return co_await AppDb::run([sql, type, bookId, volumeId](QSqlDatabase &db) {
        return SqlUtils::selectRows<SimpleArticle>(db, sql, {bookId, type, volumeId});
    });
}

QCoro::Task<QList<SimpleArticle>> ArticleDao::querySimpleArticlesOfBook(QString type, QString bookId) const
{
    const QString sql = s_simpleColumns + QStringLiteral(" WHERE bookId = ? AND type = ? AND ") + SqlUtils::live
        + QStringLiteral(" ORDER BY volumeId ASC, seq ASC, createTime ASC");
    co_return co_await AppDb::run([sql, type, bookId](QSqlDatabase &db) {
        return SqlUtils::selectRows<SimpleArticle>(db, sql, {bookId, type});
    });
}

QCoro::Task<QList<Article>> ArticleDao::queryArticles(QString type, QString bookId, QString volumeId) const
{
    return selectList(
        QStringLiteral(" WHERE bookId = ? AND type = ? AND volumeId = ? AND ") + SqlUtils::live + SqlUtils::byPosition,
        {bookId, type, volumeId});
}

QCoro::Task<QList<Article>> ArticleDao::queryArticlesNoOrder(QString bookId) const
{
    return selectList(QStringLiteral(" WHERE bookId = ? AND ") + SqlUtils::live, {bookId});
}

QCoro::Task<qint64> ArticleDao::queryCount(QString bookId, QString type) const
{
    return selectInt(
        QStringLiteral("SELECT COUNT(0) FROM tb_article WHERE bookId = ? AND type = ? AND ") + SqlUtils::live,
        {bookId, type});
}

QCoro::Task<qint64> ArticleDao::queryWordsOfBook(QString bookId, bool onlyText) const
{
    return selectInt(QStringLiteral("SELECT SUM(%1) FROM tb_article WHERE bookId = ? AND type = 'chapter' AND ")
                         .arg(wordsColumn(onlyText))
            + SqlUtils::live,
        {bookId});
}

QCoro::Task<qint64> ArticleDao::queryWordsOfVolume(QString bookId, QString volumeId, bool onlyText) const
{
    return selectInt(
        QStringLiteral("SELECT SUM(%1) FROM tb_article WHERE bookId = ? AND volumeId = ? AND type = 'chapter' AND ")
                .arg(wordsColumn(onlyText))
            + SqlUtils::live,
        {bookId, volumeId});
}

QCoro::Task<qint64> ArticleDao::queryMaxSeq() const
{
    return maxSeq();
}

QCoro::Task<qint64> ArticleDao::queryMinSeq() const
{
    return selectInt(QStringLiteral("SELECT MIN(seq) FROM tb_article"));
}

QCoro::Task<QList<Article>> ArticleDao::searchKey(std::optional<QString> bookId, QString key, QString type) const
{
    QVariantList binds;
    QString where = QStringLiteral(" WHERE ")
        + containsKey({QStringLiteral("name"), QStringLiteral("text")}, key, binds)
        + QStringLiteral(" AND type = ? AND ") + SqlUtils::live;
    binds << type;
    if (bookId) {
        where += QStringLiteral(" AND bookId = ?");
        binds << *bookId;
    }
    return selectList(
        where + QStringLiteral(" ORDER BY bookId ASC, volumeId ASC, seq ASC, createTime ASC LIMIT 200"), binds);
}

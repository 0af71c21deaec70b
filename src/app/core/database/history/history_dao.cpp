#include "core/database/history/history_dao.h"

QCoro::Task<std::optional<History>> HistoryDao::queryFirst(QString articleId) const
{
    return selectFirst(
        QStringLiteral(" WHERE articleId = ? AND ") + SqlUtils::live + QStringLiteral(" ORDER BY createTime DESC"),
        {articleId});
}

QCoro::Task<QList<History>> HistoryDao::queryList(QString articleId) const
{
    return selectList(
        QStringLiteral(" WHERE articleId = ? AND ") + SqlUtils::live + QStringLiteral(" ORDER BY createTime DESC"),
        {articleId});
}

QCoro::Task<> HistoryDao::deleteOverLimit(QString articleId) const
{
    const QString sql
        = QStringLiteral("DELETE FROM tb_history WHERE articleId = ? AND %1 AND id NOT IN "
                         "(SELECT id FROM tb_history WHERE articleId = ? AND %1 ORDER BY createTime DESC LIMIT %2)")
              .arg(QString::fromLatin1(SqlUtils::live))
              .arg(keepCount);
    co_await AppDb::run([sql, articleId](QSqlDatabase &db) { SqlUtils::exec(db, sql, {articleId, articleId}); });
}

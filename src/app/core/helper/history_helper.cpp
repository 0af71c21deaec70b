#include "core/helper/history_helper.h"

#include "core/helper/history_notifier.h"

#include <QSqlRecord>

#include "core/database/app_db.h"
#include "core/database/history/history_dao.h"
#include "core/database/sql_utils.h"
#include "core/helper/row_sql.h"
#include "core/sync/sync_helper.h"
#include "core/utils/id_utils.h"
#include "core/utils/time_utils.h"

namespace {

bool isBlank(const QString &text)
{
    for (const QChar c : text) {
        if (c != QChar(0x3000))
            return false;
    }
    return true;
}

} // namespace

bool HistoryHelper::checkAndInsertOn(QSqlDatabase &db, bool force, const Article &article, qint64 now, bool isStoredRow)
{
    static const QString newestSql = QStringLiteral("SELECT id, createTime FROM tb_history WHERE articleId = ? AND ")
        + SqlUtils::live + QStringLiteral(" ORDER BY createTime DESC LIMIT 1");
    static const QString sameTextSql
        = QStringLiteral("SELECT h.text IS a.text FROM tb_history h, tb_article a WHERE h.id = ? AND a.id = ?");
    static const QString copySql = QStringLiteral(
        "INSERT INTO tb_history (id, sync, createTime, updateTime, articleId, text, wordsNumText, wordsNumAll) "
        "SELECT ?, ?, ?, ?, id, text, wordsNumText, wordsNumAll FROM tb_article WHERE id = ?");
    static const QString overLimitSql
        = QStringLiteral("DELETE FROM tb_history WHERE articleId = ? AND %1 AND id NOT IN "
                         "(SELECT id FROM tb_history WHERE articleId = ? AND %1 ORDER BY createTime DESC LIMIT %2)")
              .arg(QString::fromLatin1(SqlUtils::live))
              .arg(HistoryDao::keepCount);

    // Only the newest snapshot's time and id are read: its text (which can be a million characters) only when
    // it has to be compared, and then inside the database when the article is the stored row.
    const QList<QSqlRecord> newest = SqlUtils::select(db, newestSql, {article.id});
    if (!newest.isEmpty()) {
        if (!force && now - newest.first().value(1).toLongLong() < snapshotInterval)
            return false;
        if (isStoredRow) {
            if (SqlUtils::selectInt(db, sameTextSql, {newest.first().value(0), article.id}) != 0)
                return false;
        } else {
            const QList<QSqlRecord> text = SqlUtils::select(
                db, QStringLiteral("SELECT text FROM tb_history WHERE id = ?"), {newest.first().value(0)});
            if (!text.isEmpty() && text.first().value(0).toString() == article.text)
                return false;
        }
    }
    if (isBlank(article.text))
        return false;

    History history;
    RowSql::stampNew(history, IdUtils::createUUID(), now);
    if (isStoredRow) {
        SqlUtils::exec(db, copySql, {history.id, history.sync, history.createTime, history.updateTime, article.id});
    } else {
        history.articleId = article.id;
        history.text = article.text;
        history.wordsNumText = article.wordsNumText;
        history.wordsNumAll = article.wordsNumAll;
        RowSql::insert(db, history);
    }
    SqlUtils::exec(db, overLimitSql, {article.id, article.id});
    Q_EMIT HistoryNotifier::instance().snapshotTaken(article.id);
    return true;
}

QCoro::Task<bool> HistoryHelper::checkAndInsert(bool force, Article article)
{
    const qint64 now = TimeUtils::now();
    co_return co_await AppDb::run([force, article, now](QSqlDatabase &db) {
        return SqlUtils::inTransaction(db, [&] { return checkAndInsertOn(db, force, article, now); });
    });
}

QCoro::Task<QList<History>> HistoryHelper::queryList(QString articleId)
{
    co_return co_await AppDb::historyDao().queryList(articleId);
}

QCoro::Task<> HistoryHelper::remove(History history)
{
    co_await SyncHelper::deleteTableRecord<History>(history.id);
}

void HistoryHelper::removeAllOn(QSqlDatabase &db, const QString &articleId, qint64 now)
{
    SqlUtils::exec(
        db, QStringLiteral("DELETE FROM tb_history WHERE articleId = ? AND sync = ?"), {articleId, SyncMark::add});
    SqlUtils::exec(db,
        QStringLiteral("UPDATE tb_history SET sync = ?, updateTime = ? WHERE articleId = ? AND ") + SqlUtils::live,
        {SyncMark::del, now, articleId});
}

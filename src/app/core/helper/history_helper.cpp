/*
 * Takes, limits, lists and deletes snapshots in tb_history. A snapshot is taken in one of two
 * ways: checkAndInsertOn decides in C++ and inserts from an Article, or a caller's statement
 * decides with the SQL conditions built here and copyStoredTextOn then copies the text inside the
 * database. Both ways end in announceOn, which trims and then signals. Functions ending in On use
 * the connection of the job that calls them.
 */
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

// An empty text is blank too, as the loop finds nothing to object to. Any other character counts
// as text, even an ordinary space.
bool isBlank(const QString &text)
{
    for (const QChar c : text) {
        if (c != QChar(0x3000))
            return false;
    }
    return true;
}

// Only the newest keepCount live snapshots of an article remain. The count of all its snapshots comes from the
// index alone; the rows are read only when there are more than that.
void trimOn(QSqlDatabase &db, const QString &articleId)
{
    // Both ? take the article id. The live condition stands in both parts, so rows marked as
    // deleted neither use up one of the kept places nor are removed here.
    static const QString overLimitSql
        = QStringLiteral("DELETE FROM tb_history WHERE articleId = ? AND %1 AND id NOT IN "
                         "(SELECT id FROM tb_history WHERE articleId = ? AND %1 ORDER BY createTime DESC LIMIT %2)")
              .arg(QString::fromLatin1(SqlUtils::live))
              .arg(HistoryDao::keepCount);
    // A row is found only beyond keepCount: with a limit of 50, the 51st row yields 1 and 50 rows
    // yield none. Rows of any mark count, so 48 live and 5 deleted ones pass this test, but the
    // delete then spares all 48.
    static const QString overCountSql
        = QStringLiteral("SELECT 1 FROM tb_history WHERE articleId = ? LIMIT 1 OFFSET %1").arg(HistoryDao::keepCount);
    if (SqlUtils::selectInt(db, overCountSql, {articleId}) != 0)
        SqlUtils::exec(db, overLimitSql, {articleId, articleId});
}

void announceOn(QSqlDatabase &db, const QString &articleId, bool mayExceed = true)
{
    if (mayExceed)
        trimOn(db, articleId);
    // Emitted after the trim and from within the job. Under Qt's default connection type a
    // receiver living in another thread gets it queued.
    Q_EMIT HistoryNotifier::instance().snapshotTaken(articleId);
}

} // namespace

bool HistoryHelper::checkAndInsertOn(QSqlDatabase &db, bool force, const Article &article, qint64 now)
{
    static const QString newestSql = QStringLiteral("SELECT id, createTime FROM tb_history WHERE articleId = ? AND ")
        + SqlUtils::live + QStringLiteral(" ORDER BY createTime DESC LIMIT 1");

    // Only the newest snapshot's time and id are read, its text (which can be a million characters) only when
    // it has to be compared.
    const QList<QSqlRecord> newest = SqlUtils::select(db, newestSql, {article.id});
    if (!newest.isEmpty()) {
        // A newest snapshot from 1,000,000 blocks another at 1,179,999, as 179,999 is below
        // 180,000, but not at 1,180,000. Here force lifts only this test of age; the tests for an
        // equal and a blank text still apply.
        if (!force && now - newest.first().value(1).toLongLong() < snapshotInterval)
            return false;
        const QList<QSqlRecord> text = SqlUtils::select(
            db, QStringLiteral("SELECT text FROM tb_history WHERE id = ?"), {newest.first().value(0)});
        // Only the newest snapshot is compared, so a text changed from A to B and back to A can be
        // kept again.
        if (!text.isEmpty() && text.first().value(0).toString() == article.text)
            return false;
    }
    if (isBlank(article.text))
        return false;

    History history;
    RowSql::stampNew(history, IdUtils::createUUID(), now);
    history.articleId = article.id;
    history.text = article.text;
    history.wordsNumText = article.wordsNumText;
    history.wordsNumAll = article.wordsNumAll;
    RowSql::insert(db, history);
    // Trimming follows the insert, so the new row counts towards the limit and the oldest live one
    // gives way.
    announceOn(db, article.id);
    return true;
}

// The argument goes into the SQL text itself and is not bound, so it must be a table name or alias
// of the statement. IS NOT matters for an article without snapshots: the inner SELECT is then
// NULL, and a stored text differs from it, where <> would yield NULL and refuse the first
// snapshot.
QString HistoryHelper::keepsStoredTextSql(const QString &article)
{
    // ltrim leaves "" of a text of nothing but U+3000; a NULL text compares as NULL, which fails the condition.
    return QStringLiteral("(ltrim(%1.text, char(12288)) <> '' AND %1.text IS NOT (SELECT h.text FROM tb_history h "
                          "WHERE h.articleId = %1.id AND h.%2 ORDER BY h.createTime DESC LIMIT 1))")
        .arg(article, QString::fromLatin1(SqlUtils::live));
}

// With now - snapshotInterval bound to the placeholder, this is the same test of age as in
// checkAndInsertOn: createTime > now - interval means now - createTime < interval.
QString HistoryHelper::hasYoungSnapshotSql(const QString &article)
{
    // The newest snapshot is young when any live one is: it has the largest time.
    return QStringLiteral("EXISTS (SELECT 1 FROM tb_history h WHERE h.articleId = %1.id AND h.%2 AND h.createTime > ?)")
        .arg(article, QString::fromLatin1(SqlUtils::live));
}

// The offset is one less than in trimOn because this is asked before the insert: with a limit of
// 50 it skips 49 rows and is true from the 50th on, when one more would exceed the limit.
QString HistoryHelper::holdsFullHistorySql(const QString &article)
{
    return QStringLiteral("EXISTS (SELECT 1 FROM tb_history f WHERE f.articleId = %1.id LIMIT 1 OFFSET %2)")
        .arg(article)
        .arg(HistoryDao::keepCount - 1);
}

// The text goes from table to table without passing through C++. The first four values fill id,
// sync, createTime and updateTime, and the last picks the article; if no such article exists, the
// SELECT is empty and no row is inserted.
void HistoryHelper::copyStoredTextOn(QSqlDatabase &db, const QString &articleId, qint64 now, bool mayExceed)
{
    static const QString copySql = QStringLiteral(
        "INSERT INTO tb_history (id, sync, createTime, updateTime, articleId, text, wordsNumText, wordsNumAll) "
        "SELECT ?, ?, ?, ?, id, text, wordsNumText, wordsNumAll FROM tb_article WHERE id = ?");
    SqlUtils::exec(db, copySql, {IdUtils::createUUID(), SyncMark::add, now, now, articleId});
    announceOn(db, articleId, mayExceed);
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

// The delete has to come first. Snapshots still marked as added are removed outright, and the
// update then marks the remaining live ones; the other way round, the added rows would be marked
// as deleted and stay in the table.
void HistoryHelper::removeAllOn(QSqlDatabase &db, const QString &articleId, qint64 now)
{
    SqlUtils::exec(
        db, QStringLiteral("DELETE FROM tb_history WHERE articleId = ? AND sync = ?"), {articleId, SyncMark::add});
    SqlUtils::exec(db,
        QStringLiteral("UPDATE tb_history SET sync = ?, updateTime = ? WHERE articleId = ? AND ") + SqlUtils::live,
        {SyncMark::del, now, articleId});
}

/*
 * Moves articles into recycle-bin rows and back, and deletes rows by hand or by age. The public
 * coroutines pass copies of their inputs to jobs on the database thread, where the functions
 * ending in On do the work on an open database. Clearing and expiry both read a list first and
 * hand it to deleteList. Restoring instead runs one job and one transaction per row, so that a
 * failing row does not undo the others.
 */
#include "core/helper/recycle_helper.h"

#include <cmath>
#include <limits>

#include <QLoggingCategory>

#include "core/database/app_db.h"
#include "core/database/recycle/recycle_dao.h"
#include "core/event/event_bus_utils.h"
#include "core/helper/article_helper.h"
#include "core/helper/helper_support.h"
#include "core/helper/recycle_notifier.h"
#include "core/helper/row_sql.h"
#include "core/helper/stat_helper.h"
#include "core/sync/sync_helper.h"
#include "core/sync/sync_utils.h"
#include "core/utils/id_utils.h"
#include "core/utils/time_utils.h"

namespace {

Q_LOGGING_CATEGORY(lcRecycle, "plumeo.recycle")

struct Restore
{
    std::optional<Article> article; // as stored, none when nothing was restored
    bool bookGone = false;
};

// One bin row back into the book, on the database thread inside a transaction. counts are those of countedText,
// taken on the pool before the job; a row whose text changed since (a sync) keeps its own stored counts.
Restore restoreOn(QSqlDatabase &db, const QString &recycleId, const QString &bookId, const QString &type,
    const QString &countedText, const WordsBean &counts, qint64 today, qint64 now)
{
    Restore result;
    const std::optional<Recycle> row = RowSql::find<Recycle>(db, recycleId);
    // The empty result leaves bookGone false, so recovery skips this row without counting it and
    // goes on to the next.
    if (!row || row->isDeleted())
        return result;
    // Read again inside the transaction, because the caller's Book may be older than a deletion.
    const std::optional<Book> book = RowSql::find<Book>(db, bookId);
    if (!book || book->isDeleted()) {
        result.bookGone = true;
        return result;
    }
    // A new article holds only the indentation, which is never kept as a snapshot: no history to take.
    const Article created = ArticleHelper::insertOn(db, type, row->name, bookId, QString(), now);
    const bool counted = row->text == countedText;
    const RowSql::Patched<Article> saved = RowSql::patchStored(db, created, now, [&](Article &article) {
        article.text = row->text;
        article.wordsNumText = counted ? counts.wordsNumText() : row->wordsNumText;
        article.wordsNumAll = counted ? counts.wordsNumAll() : row->wordsNumAll;
    });
    // The article has to be written before this, as updateTodayOn sums the stored chapters. With 0
    // words in created and 1500 restored, the all-words delta of 1500 is above
    // StatHelper::inputLimit (20), so the day's totals grow but its input does not.
    if (saved.after->isChapter()) {
        StatHelper::updateTodayOn(db, saved.after->wordsNumText - created.wordsNumText,
            saved.after->wordsNumAll - created.wordsNumAll, today, now);
    }
    // Shares the transaction with the insert above, so a failure in either leaves the row in the
    // bin and no article in the book.
    SyncHelper::deleteRecord<Recycle>(db, recycleId, now);
    result.article = saved.after;
    return result;
}

void deleteListOn(QSqlDatabase &db, const QList<Recycle> &recycles, qint64 now)
{
    // One transaction for the whole list: when one row fails, those before it come back too.
    SqlUtils::inTransaction(db, [&] {
        for (const Recycle &recycle : recycles)
            SyncHelper::deleteRecord<Recycle>(db, recycle.id, now);
    });
}

} // namespace

Recycle RecycleHelper::insertOn(QSqlDatabase &db, const Article &article, const QString &bookName, qint64 now)
{
    Recycle recycle;
    // The row gets an id of its own, not the article's. The updateTime set here starts the 30
    // days, since getSurplusDays counts from it.
    RowSql::stampNew(recycle, IdUtils::createUUID(), now);
    recycle.name = article.name;
    recycle.text = article.text;
    recycle.type = article.type;
    recycle.bookName = bookName;
    recycle.wordsNumText = article.wordsNumText;
    recycle.wordsNumAll = article.wordsNumAll;
    RowSql::insert(db, recycle);
    return recycle;
}

QCoro::Task<std::optional<Recycle>> RecycleHelper::insert(Article article, QString bookName)
{
    const qint64 now = TimeUtils::now();
    co_return co_await AppDb::run([article, bookName, now](QSqlDatabase &db) {
        return std::optional<Recycle>(insertOn(db, article, bookName, now));
    });
}

QCoro::Task<QList<Recycle>> RecycleHelper::queryAll()
{
    co_return co_await AppDb::recycleDao().queryList(getDeadlineTime());
}

qint64 RecycleHelper::getDeadlineTime()
{
    return TimeUtils::today() - retention;
}

qint64 RecycleHelper::getSurplusDays(const Recycle &recycle)
{
    // Rounds down, where integer division would round towards zero and show a row half a day
    // overdue as 0 days left. 216,000,000 ms above the deadline is 2.5 and gives 2; 43,200,000 ms
    // below it is -0.5 and gives -1.
    return qint64(std::floor(double(recycle.updateTime - getDeadlineTime()) / double(oneDay)));
}

QCoro::Task<> RecycleHelper::remove(Recycle recycle)
{
    co_await SyncHelper::deleteTableRecord<Recycle>(recycle.id);
}

QCoro::Task<> RecycleHelper::deleteList(QList<Recycle> recycles)
{
    const qint64 now = TimeUtils::now();
    co_await AppDb::run([recycles, now](QSqlDatabase &db) { deleteListOn(db, recycles, now); });
}

QCoro::Task<> RecycleHelper::clearAll()
{
    // With the smallest qint64 as deadline no row can lie before it, so age excludes nothing.
    const QList<Recycle> all = co_await AppDb::recycleDao().queryList(std::numeric_limits<qint64>::min());
    co_await deleteList(all);
}

QCoro::Task<> RecycleHelper::deleteExpired()
{
    const QList<Recycle> expired = co_await AppDb::recycleDao().getExpiredList(getDeadlineTime());
    co_await deleteList(expired);
    SyncUtils::modifySync(true);
}

QCoro::Task<RecoveryResult> RecycleHelper::recovery(QList<Recycle> recycles, Book book, QString type)
{
    RecoveryResult result;
    for (const Recycle &row : recycles) {
        Restore restore;
        try {
            // Counted before the job so that a long text does not hold up the database thread. The
            // same text travels along as countedText, which lets restoreOn see whether the counts
            // still fit.
            const WordsBean counts = co_await HelperSupport::countWords(row.text);
            // Taken anew for each row, so a restore that runs past midnight books later rows on
            // the new day. Deriving today from now keeps the two from disagreeing.
            const qint64 now = TimeUtils::now();
            const qint64 today = TimeUtils::dayStart(now);
            restore = co_await AppDb::run(
                [id = row.id, bookId = book.id, type, text = row.text, counts, today, now](QSqlDatabase &db) {
                    return SqlUtils::inTransaction(
                        db, [&] { return restoreOn(db, id, bookId, type, text, counts, today, now); });
                });
        } catch (const std::exception &e) {
            // This row stays in the bin (its transaction rolled back); the others are still restored.
            qCWarning(lcRecycle) << "a recycle-bin row could not be restored:" << e.what();
            continue;
        }
        // Rows restored earlier in the loop stay restored and counted, so restored can be above 0
        // while isSuccess() is false.
        if (restore.bookGone) {
            result.message = QStringLiteral("《%1》已被删除，无法恢复到这本书").arg(book.name);
            break;
        }
        if (!restore.article)
            continue;
        ++result.restored;
        // Fired after the job has ended and its transaction is committed, so a listener that
        // queries the database finds the article.
        EventBusUtils::fire(EventArticleAdd{*restore.article});
    }
    SyncUtils::modifySync(true);
    co_return result;
}

void RecycleHelper::refreshPage()
{
    Q_EMIT RecycleNotifier::instance().refreshNeeded();
}

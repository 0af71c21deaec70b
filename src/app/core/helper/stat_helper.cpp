/*
 * Keeps one statistics row per day in step with the chapters and answers the counting queries.
 * updateToday opens a transaction around updateTodayOn, which filters the deltas and passes them
 * to addTodayOn; that sums the chapters again and inserts or updates the row. Code already in a
 * database job calls the On functions directly, after its own article writes, because the totals
 * are read from the table.
 */
#include "core/helper/stat_helper.h"

#include <limits>
#include <utility>

#include <QSqlRecord>
#include <QtNumeric>

#include "core/database/app_db.h"
#include "core/database/article/article.h"
#include "core/database/sql_utils.h"
#include "core/database/stat/stat_dao.h"
#include "core/helper/helper_support.h"
#include "core/helper/row_sql.h"
#include "core/utils/id_utils.h"
#include "core/utils/time_utils.h"

namespace {

// Text words and all words of every live chapter, in one pass over the table.
std::pair<qint64, qint64> chapterWords(QSqlDatabase &db)
{
    const QList<QSqlRecord> rows = SqlUtils::select(db,
        QStringLiteral("SELECT SUM(wordsNumText), SUM(wordsNumAll) FROM tb_article WHERE type = ? AND ")
            + SqlUtils::live,
        {ArticleType::chapter});
    // SUM without GROUP BY yields a row even when no chapter matches; its NULL values then become
    // 0 through toLongLong().
    if (rows.isEmpty())
        return {0, 0};
    return {rows.first().value(0).toLongLong(), rows.first().value(1).toLongLong()};
}

// A stored count plus a day's new words, floored at 0 and kept below the limit of the column.
qint64 addInput(qint64 stored, qint64 delta)
{
    qint64 sum = 0;
    // The stored count is floored at 0 first, so a negative delta cannot overflow and true here
    // means the sum is too large. In the plain case 120 and 15 give 135.
    if (qAddOverflow(Stat::count(stored), delta, &sum))
        return std::numeric_limits<qint64>::max();
    return Stat::count(sum);
}

} // namespace

Stat StatHelper::updateTodayOn(QSqlDatabase &db, qint64 textDelta, qint64 allDelta, qint64 today, qint64 now)
{
    // One number out of range drops both: 12 and 15 pass, 3 and 25 become 0 and 0, and an
    // all-words delta of exactly 20 still counts. The zeros are passed on because the totals need
    // refreshing anyway.
    if (textDelta < 0 || allDelta < 0 || allDelta > inputLimit) {
        textDelta = 0;
        allDelta = 0;
    }
    return addTodayOn(db, textDelta, allDelta, today, now);
}

Stat StatHelper::addTodayOn(QSqlDatabase &db, qint64 textDelta, qint64 allDelta, qint64 today, qint64 now)
{
    const auto [textTotal, allTotal] = chapterWords(db);

    const QList<Stat> rows = RowSql::select<Stat>(
        db, QStringLiteral(" WHERE date = ? AND ") + SqlUtils::live + QStringLiteral(" LIMIT 1"), {today});
    if (rows.isEmpty()) {
        Stat stat;
        RowSql::stampNew(stat, IdUtils::createUUID(), now);
        stat.date = today;
        stat.wordsTxtTotal = textTotal;
        stat.wordsAllTotal = allTotal;
        stat.wordsTxtInput = textDelta;
        stat.wordsAllInput = allDelta;
        RowSql::insert(db, stat);
        return stat;
    }
    Stat stat = rows.first();
    // Going on would give an identical row a new time and the "update" mark.
    if (stat.wordsTxtTotal == textTotal && stat.wordsAllTotal == allTotal && textDelta == 0 && allDelta == 0)
        return stat;
    RowSql::markChanged(stat, now);
    stat.wordsTxtTotal = textTotal;
    stat.wordsAllTotal = allTotal;
    stat.wordsTxtInput = addInput(stat.wordsTxtInput, textDelta);
    stat.wordsAllInput = addInput(stat.wordsAllInput, allDelta);
    RowSql::write(db, stat);
    return stat;
}

QCoro::Task<std::optional<Stat>> StatHelper::updateToday(qint64 textDelta, qint64 allDelta)
{
    const qint64 now = TimeUtils::now();
    const qint64 today = TimeUtils::dayStart(now);
    co_return co_await AppDb::run([textDelta, allDelta, today, now](QSqlDatabase &db) {
        return std::optional<Stat>(
            SqlUtils::inTransaction(db, [&] { return updateTodayOn(db, textDelta, allDelta, today, now); }));
    });
}

QCoro::Task<qint64> StatHelper::queryWordCount()
{
    co_return co_await AppDb::statDao().queryWordCount(HelperSupport::isOnlyTextMode());
}

QCoro::Task<qint64> StatHelper::queryChapterCount()
{
    co_return co_await AppDb::statDao().queryChapterCount();
}

QCoro::Task<qint64> StatHelper::queryBookCount()
{
    co_return co_await AppDb::statDao().queryBookCount();
}

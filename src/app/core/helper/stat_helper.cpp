#include "core/helper/stat_helper.h"

#include "core/database/app_db.h"
#include "core/database/article/article.h"
#include "core/database/sql_utils.h"
#include "core/database/stat/stat_dao.h"
#include "core/helper/helper_support.h"
#include "core/helper/row_sql.h"
#include "core/utils/id_utils.h"
#include "core/utils/time_utils.h"

namespace {

qint64 chapterWords(QSqlDatabase &db, const char *column)
{
    return SqlUtils::selectInt(db,
        QStringLiteral("SELECT SUM(%1) FROM tb_article WHERE type = ? AND ").arg(QLatin1String(column))
            + SqlUtils::live,
        {ArticleType::chapter});
}

std::optional<Stat> updateTodayOn(QSqlDatabase &db, qint64 textDelta, qint64 allDelta, qint64 today, qint64 now)
{
    if (textDelta < 0 || allDelta < 0 || allDelta > StatHelper::inputLimit) {
        textDelta = 0;
        allDelta = 0;
    }
    const qint64 textTotal = chapterWords(db, "wordsNumText");
    const qint64 allTotal = chapterWords(db, "wordsNumAll");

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
    if (stat.wordsTxtTotal == textTotal && stat.wordsAllTotal == allTotal && textDelta == 0 && allDelta == 0)
        return stat;
    RowSql::markChanged(stat, now);
    stat.wordsTxtTotal = textTotal;
    stat.wordsAllTotal = allTotal;
    stat.wordsTxtInput += textDelta;
    stat.wordsAllInput += allDelta;
    RowSql::write(db, stat);
    return stat;
}

} // namespace

QCoro::Task<std::optional<Stat>> StatHelper::updateToday(qint64 textDelta, qint64 allDelta)
{
    const qint64 now = TimeUtils::now();
    const qint64 today = TimeUtils::dayStart(now);
    co_return co_await AppDb::run([textDelta, allDelta, today, now](QSqlDatabase &db) {
        return SqlUtils::inTransaction(db, [&] { return updateTodayOn(db, textDelta, allDelta, today, now); });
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

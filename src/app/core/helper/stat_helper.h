#pragma once

#include <optional>

#include <QSqlDatabase>

#include <qcoro/qcorotask.h>

#include "core/database/stat/stat.h"
#include "core/database/stat/stat_bean.h"

// One statistics row per local day: the totals of all live chapters at the day's last update, and the words
// written that day.
class StatHelper final
{
public:
    // A single change that adds more than this many words (a paste) counts as no input.
    static constexpr qint64 inputLimit = 20;

    // Adds one chapter save's change of the two word numbers to today's row and refreshes its totals; a deletion
    // or the start passes 0, 0. Negative deltas and an all-words delta above the limit count as 0, 0. Each call
    // is one database operation, so calls never interleave and a day never gets two rows. Returns today's row.
    static QCoro::Task<std::optional<Stat>> updateToday(qint64 textDelta, qint64 allDelta);
    // The same inside a database job, for the day starting at today.
    static Stat updateTodayOn(QSqlDatabase &db, qint64 textDelta, qint64 allDelta, qint64 today, qint64 now);
    // Adds input already judged change by change (a batch of saves) to today's row and refreshes its totals.
    static Stat addTodayOn(QSqlDatabase &db, qint64 textInput, qint64 allInput, qint64 today, qint64 now);

    // Over all live chapters: words by the word-count setting, and their number; the number of live books.
    static QCoro::Task<qint64> queryWordCount();
    static QCoro::Task<qint64> queryChapterCount();
    static QCoro::Task<qint64> queryBookCount();

    // The statistics dialog's day series over the range, appended to the bean: per local calendar day, oldest
    // first, the total and the input by the word-count setting; a day without a row repeats the day before (the
    // first day the latest earlier row, or 0). Then, for queryWordStat, each live book's words, largest first.
    static QCoro::Task<StatBean> getWordStat(StatBean bean, Days days);
    static QCoro::Task<StatBean> queryWordStat(Days days);
    // The local midnights of the last count days, today last.
    static QList<qint64> calendarDays(int count);

private:
    StatHelper() = delete;
};

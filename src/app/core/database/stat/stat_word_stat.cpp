// The two queries of the statistics dialog, beside the daily update of the statistics table.
#include "core/helper/stat_helper.h"

#include <QDate>
#include <QDateTime>

#include "core/database/app_db.h"
#include "core/database/article/article_dao.h"
#include "core/database/stat/stat_dao.h"
#include "core/helper/book_helper.h"
#include "core/helper/helper_support.h"
#include "core/utils/time_utils.h"

namespace {

QDate localDate(qint64 millis)
{
    return QDateTime::fromMSecsSinceEpoch(millis).date();
}

qint64 localMidnight(const QDate &date)
{
    return QDateTime(date, QTime(0, 0)).toMSecsSinceEpoch();
}

} // namespace

QList<qint64> StatHelper::calendarDays(int count)
{
    // Counted by the calendar, not in steps of 24 hours: across a change of daylight-saving time a day is 23 or
    // 25 hours long, and each day still starts at its own local midnight, where its row is stored.
    const QDate today = localDate(TimeUtils::today());
    QList<qint64> days;
    days.reserve(count);
    for (int i = count - 1; i >= 0; --i)
        days << localMidnight(today.addDays(-i));
    return days;
}

QCoro::Task<StatBean> StatHelper::getWordStat(StatBean bean, Days days)
{
    const bool onlyText = HelperSupport::isOnlyTextMode();
    const QList<qint64> dayList = calendarDays(dayCount(days));
    const QList<Stat> rows = co_await AppDb::statDao().queryList(dayList.first(), dayList.last());
    std::optional<Stat> before;
    if (rows.isEmpty() || localDate(rows.first().date) != localDate(dayList.first()))
        before = co_await AppDb::statDao().queryLast(dayList.first());
    qsizetype next = 0;
    for (qsizetype i = 0; i < dayList.size(); ++i) {
        const QDate day = localDate(dayList.at(i));
        std::optional<Stat> found;
        // Rows are oldest first; of several rows of one day the last one wins.
        while (next < rows.size() && localDate(rows.at(next).date) <= day) {
            if (localDate(rows.at(next).date) == day)
                found = rows.at(next);
            ++next;
        }
        qint64 total = 0;
        qint64 input = 0;
        if (found) {
            total = Stat::count(onlyText ? found->wordsTxtTotal : found->wordsAllTotal);
            input = Stat::count(onlyText ? found->wordsTxtInput : found->wordsAllInput);
        } else if (i > 0) {
            total = bean.totalSpots.last().value;
        } else if (before) {
            total = Stat::count(onlyText ? before->wordsTxtTotal : before->wordsAllTotal);
        }
        const QString label = TimeUtils::msToStr(dayList.at(i), u"MM/dd");
        bean.totalSpots << StatSpot{label, total};
        bean.inputSpots << StatSpot{label, input};
    }
    co_return bean;
}

QCoro::Task<StatBean> StatHelper::queryWordStat(Days days)
{
    StatBean bean = co_await getWordStat(StatBean(), days);
    const bool onlyText = HelperSupport::isOnlyTextMode();
    const QList<Book> books = co_await BookHelper::queryAll();
    for (const Book &book : books)
        bean.bookSpots << StatSpot{book.name, co_await AppDb::articleDao().queryWordsOfBook(book.id, onlyText)};
    std::stable_sort(bean.bookSpots.begin(), bean.bookSpots.end(),
        [](const StatSpot &a, const StatSpot &b) { return a.value > b.value; });
    co_return bean;
}

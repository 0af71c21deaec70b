#pragma once

#include <optional>

#include "core/database/base_dao.h"
#include "core/database/stat/stat.h"

class StatDao final : public BaseDao<Stat>
{
public:
    // The live row of that day (local midnight in milliseconds).
    QCoro::Task<std::optional<Stat>> queryByDate(qint64 day) const;
    // The live row with the largest date at or before the day.
    QCoro::Task<std::optional<Stat>> queryLast(qint64 day) const;
    // Live rows with date between the two days inclusive, oldest first.
    QCoro::Task<QList<Stat>> queryList(qint64 fromDay, qint64 toDay) const;
    // Words of every live chapter of every book: text words only, or all.
    QCoro::Task<qint64> queryWordCount(bool onlyText) const;
    QCoro::Task<qint64> queryChapterCount() const;
    QCoro::Task<qint64> queryBookCount() const;
};

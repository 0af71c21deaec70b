#pragma once

#include "core/database/base_dao.h"
#include "core/database/recycle/recycle.h"

class RecycleDao final : public BaseDao<Recycle>
{
public:
    // Live rows changed at or after minUpdateTime, newest first.
    QCoro::Task<QList<Recycle>> queryList(qint64 minUpdateTime) const;
    // Live rows changed before beforeTime.
    QCoro::Task<QList<Recycle>> getExpiredList(qint64 beforeTime) const;
};

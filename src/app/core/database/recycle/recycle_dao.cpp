#include "core/database/recycle/recycle_dao.h"

QCoro::Task<QList<Recycle>> RecycleDao::queryList(qint64 minUpdateTime) const
{
    return selectList(
        QStringLiteral(" WHERE updateTime >= ? AND ") + SqlUtils::live + QStringLiteral(" ORDER BY updateTime DESC"),
        {minUpdateTime});
}

QCoro::Task<QList<Recycle>> RecycleDao::getExpiredList(qint64 beforeTime) const
{
    return selectList(QStringLiteral(" WHERE updateTime < ? AND ") + SqlUtils::live, {beforeTime});
}

#include "core/database/group/group_dao.h"

QCoro::Task<QList<Group>> GroupDao::queryAll() const
{
    return selectList(QStringLiteral(" WHERE ") + SqlUtils::live + SqlUtils::byPosition);
}

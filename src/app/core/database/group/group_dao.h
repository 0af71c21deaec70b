#pragma once

#include "core/database/base_dao.h"
#include "core/database/group/group.h"

class GroupDao final : public BaseDao<Group>
{
public:
    // All live groups by position.
    QCoro::Task<QList<Group>> queryAll() const;
};

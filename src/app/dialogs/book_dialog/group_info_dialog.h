#pragma once

#include <qcoro/qcorotask.h>

#include "core/database/group/group.h"

// "详情": the group's name, book count, words and times.
class GroupInfoDialog final
{
public:
    // Completes when the dialog closed.
    static QCoro::Task<> show(Group group);

private:
    GroupInfoDialog() = delete;
};

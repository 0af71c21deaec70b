#pragma once

#include <qcoro/qcorotask.h>

#include "core/database/group/group.h"

// "解散分组“name”": confirming puts the group's books back on the shelf.
class DeleteGroupDialog final
{
public:
    // Completes when the dialog closed and, after a confirmation, the group was dissolved.
    static QCoro::Task<> show(Group group);

private:
    DeleteGroupDialog() = delete;
};

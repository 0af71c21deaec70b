/*
 * Asks before dissolving a group, then removes it and marks the change for sync. If the removal
 * throws, the mark is skipped and BookConfirm reports the failure.
 */
#include "dialogs/book_dialog/delete_group_dialog.h"

#include "core/helper/group_helper.h"
#include "core/sync/sync_utils.h"
#include "dialogs/book_dialog/book_confirm.h"

namespace {

QCoro::Task<> dissolveGroup(Group group)
{
    co_await GroupHelper::remove(group);
    SyncUtils::modifySync(true);
}

} // namespace

QCoro::Task<> DeleteGroupDialog::show(Group group)
{
    co_await BookConfirm::show(QStringLiteral("解散分组“") + group.name + QStringLiteral("”"),
        QStringLiteral("分组内作品将会被转移至书架上。"), QStringLiteral("解散"), true, QStringLiteral("解散分组失败"),
        [group] { return dissolveGroup(group); });
}

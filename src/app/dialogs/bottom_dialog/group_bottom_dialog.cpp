/*
 * Fills the action sheet of one group with four buttons: three act on that group, one opens the
 * sort page for the groups. buildBody hands the list from buttons to SheetGrid, and a press closes
 * the sheet before the action starts as a task that nobody awaits.
 */
#include "dialogs/bottom_dialog/group_bottom_dialog.h"

#include "core/utils/task_utils.h"
#include "dialogs/book_dialog/delete_group_dialog.h"
#include "dialogs/book_dialog/group_info_dialog.h"
#include "dialogs/dialog_collection/dialog_collection.h"
#include "pages/sort_page/sort_page.h"

GroupBottomDialog::GroupBottomDialog(Group group, QWidget *parent)
    : OvBottomDialog(parent)
    , m_group(std::move(group))
{
    setObjectName(QStringLiteral("groupBottomDialog"));
}

QList<SheetButton> GroupBottomDialog::buttons(const Group &group)
{
    // The group is captured by value because an action may outlive the sheet and its m_group.
    // Sorting captures nothing, since startByGroups takes no particular group. Four buttons fill
    // exactly one row of SheetGrid::columns.
    return {
        {QStringLiteral("重命名"), QStringLiteral("assets/icons/ic_common_book.png"), false,
            [group] {
                TaskUtils::fireAndForget(
                    DialogCollection::showRenameGroupDialog(group), QStringLiteral("rename a group"));
            }},
        {QStringLiteral("分组排序"), QStringLiteral("assets/icons/ic_common_sort.png"), false,
            [] { TaskUtils::fireAndForget(SortPage::startByGroups(), QStringLiteral("sort the groups")); }},
        {QStringLiteral("详情"), QStringLiteral("assets/icons/ic_common_details.png"), false,
            [group] { TaskUtils::fireAndForget(GroupInfoDialog::show(group), QStringLiteral("group details")); }},
        {QStringLiteral("解散分组"), QStringLiteral("assets/icons/ic_common_delete.png"), true,
            [group] { TaskUtils::fireAndForget(DeleteGroupDialog::show(group), QStringLiteral("dissolve a group")); }},
    };
}

QWidget *GroupBottomDialog::buildBody()
{
    return SheetGrid::build(this, buttons(m_group));
}

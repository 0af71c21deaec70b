/*
 * Builds the list of entries offered for one group and shows it as a popup at a global position.
 * Every entry opens a dialog as a detached task, so choosing one returns at once and the result of
 * the dialog is not awaited here.
 */
#include "pages/home_page/group_context_menu.h"

#include "core/utils/task_utils.h"
#include "dialogs/book_dialog/delete_group_dialog.h"
#include "dialogs/book_dialog/group_info_dialog.h"
#include "dialogs/dialog_collection/dialog_collection.h"
#include "pages/catalog_view/catalog_menu_utils.h"

void GroupContextMenu::show(const QWidget *context, QPoint globalPosition, const Group &group)
{
    CatalogMenuUtils::showAt(context, globalPosition, items(group));
}

QList<OvPopupItem> GroupContextMenu::items(const Group &group)
{
    QList<OvPopupItem> items;
    // Each entry captures the group by value, because the action runs later, when the reference
    // passed to this function may no longer be valid.
    items << OvPopupItem{QStringLiteral("重命名"), [group] {
                             TaskUtils::fireAndForget(
                                 DialogCollection::showRenameGroupDialog(group), QStringLiteral("rename a group"));
                         }};
    items << OvPopupItem{QStringLiteral("详情"),
        [group] { TaskUtils::fireAndForget(GroupInfoDialog::show(group), QStringLiteral("group details")); }};
    items << OvPopupItem{QStringLiteral("解散分组"),
        [group] { TaskUtils::fireAndForget(DeleteGroupDialog::show(group), QStringLiteral("dissolve a group")); },
        true};
    return items;
}

/*
 * Queries the group's details as one text and shows it in a message dialog.
 */
#include "dialogs/book_dialog/group_info_dialog.h"

#include "core/helper/group_helper.h"
#include "widgets/ov_dialog/ov_message_dialog.h"

QCoro::Task<> GroupInfoDialog::show(Group group)
{
    co_await (new OvMessageDialog(QStringLiteral("详情"), GroupHelper::queryGroupInfo(group)))->show();
}

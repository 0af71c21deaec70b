/*
 * Builds the fixed entries of the shelf's own menu and shows them at a global position. The
 * entries capture nothing, so the list does not depend on any book or group.
 */
#include "pages/home_page/shelf_context_menu.h"

#include "core/utils/task_utils.h"
#include "dialogs/book_dialog/add_or_edit_book_dialog.h"
#include "dialogs/book_dialog/import_book_dialog.h"
#include "dialogs/bottom_dialog/shelf_setting_dialog.h"
#include "pages/catalog_view/catalog_menu_utils.h"

void ShelfContextMenu::show(const QWidget *context, QPoint globalPosition)
{
    CatalogMenuUtils::showAt(context, globalPosition, items());
}

QList<OvPopupItem> ShelfContextMenu::items()
{
    QList<OvPopupItem> items;
    items << OvPopupItem{QStringLiteral("新建作品"),
        [] { TaskUtils::fireAndForget(AddOrEditBookDialog::show(), QStringLiteral("new book dialog")); }};
    // Called directly, while the other two entries hand a task to fireAndForget so that it runs
    // detached.
    items << OvPopupItem{QStringLiteral("书架设置"), [] { ShelfSettingDialog::show(); }};
    items << OvPopupItem{QStringLiteral("导入作品"),
        [] { TaskUtils::fireAndForget(ImportBookDialog::show(), QStringLiteral("import a book")); }};
    return items;
}

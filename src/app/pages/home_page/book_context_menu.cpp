/*
 * Turns one book into the four entries of its right-click menu and has the shared catalog menu
 * helper show them at a global point. An entry's action starts its dialog coroutine without
 * awaiting it, so choosing an entry returns at once.
 */
#include "pages/home_page/book_context_menu.h"

#include "core/utils/task_utils.h"
#include "dialogs/book_dialog/add_or_edit_book_dialog.h"
#include "dialogs/book_dialog/book_info_dialog.h"
#include "dialogs/book_dialog/delete_book_dialog.h"
#include "dialogs/book_dialog/export_or_share_book_dialog.h"
#include "pages/catalog_view/catalog_menu_utils.h"

void BookContextMenu::show(const QWidget *context, QPoint globalPosition, const Book &book)
{
    CatalogMenuUtils::showAt(context, globalPosition, items(book));
}

// The actions capture copies of the book, since they run after this call has returned, when the
// caller's reference may no longer be valid.
QList<OvPopupItem> BookContextMenu::items(const Book &book)
{
    QList<OvPopupItem> items;
    items << OvPopupItem{QStringLiteral("修改信息"),
        [book] { TaskUtils::fireAndForget(AddOrEditBookDialog::show(book), QStringLiteral("book dialog")); }};
    items << OvPopupItem{QStringLiteral("详情"),
        [book] { TaskUtils::fireAndForget(BookInfoDialog::show(book), QStringLiteral("book details")); }};
    items << OvPopupItem{QStringLiteral("导出"), [book] {
                             TaskUtils::fireAndForget(
                                 ExportOrShareBookDialog::show(book, false), QStringLiteral("export of a book"));
                         }};
    items << OvPopupItem{QStringLiteral("删除"),
        [book] { TaskUtils::fireAndForget(DeleteBookDialog::show(book), QStringLiteral("delete a book")); }, true};
    return items;
}

/*
 * Fills the action sheet of one book with six buttons that open the dialogs and the sort page for
 * that book. The flow runs from buildBody through buttons to SheetGrid, which wires the presses; a
 * press closes the sheet and then starts the button's action as a task of its own. Nothing here
 * waits for a started dialog or learns its outcome.
 */
#include "dialogs/bottom_dialog/book_bottom_dialog.h"

#include "core/utils/task_utils.h"
#include "dialogs/book_dialog/add_or_edit_book_dialog.h"
#include "dialogs/book_dialog/book_info_dialog.h"
#include "dialogs/book_dialog/delete_book_dialog.h"
#include "dialogs/book_dialog/export_or_share_book_dialog.h"
#include "pages/sort_page/sort_page.h"

BookBottomDialog::BookBottomDialog(Book book, QWidget *parent)
    : OvBottomDialog(parent)
    , m_book(std::move(book))
{
    setObjectName(QStringLiteral("bookBottomDialog"));
}

QList<SheetButton> BookBottomDialog::buttons(const Book &book)
{
    // Every lambda holds its own copy of the book: the action runs after the sheet was told to
    // close, so it must not reach back to m_book. The bool is isDanger, set for the deletion
    // alone.
    return {
        {QStringLiteral("修改信息"), QStringLiteral("assets/icons/ic_common_book.png"), false,
            [book] { TaskUtils::fireAndForget(AddOrEditBookDialog::show(book), QStringLiteral("book dialog")); }},
        {QStringLiteral("分享作品"), QStringLiteral("assets/icons/ic_common_send.png"), false,
            [book] {
                // Sharing and exporting are one dialog; the second argument is its shareMode, true
                // here and false for the export below.
                TaskUtils::fireAndForget(ExportOrShareBookDialog::show(book, true), QStringLiteral("share of a book"));
            }},
        {QStringLiteral("导出作品"), QStringLiteral("assets/icons/ic_common_export.png"), false,
            [book] {
                TaskUtils::fireAndForget(
                    ExportOrShareBookDialog::show(book, false), QStringLiteral("export of a book"));
            }},
        {QStringLiteral("作品排序"), QStringLiteral("assets/icons/ic_common_sort_thin.png"), false,
            [book] {
                // The books of the group the book is in, or of the shelf when it is in none.
                TaskUtils::fireAndForget(SortPage::startByBooks(book.groupId), QStringLiteral("sort the books"));
            }},
        {QStringLiteral("详情"), QStringLiteral("assets/icons/ic_common_details.png"), false,
            [book] { TaskUtils::fireAndForget(BookInfoDialog::show(book), QStringLiteral("book details")); }},
        {QStringLiteral("删除作品"), QStringLiteral("assets/icons/ic_common_delete.png"), true,
            [book] { TaskUtils::fireAndForget(DeleteBookDialog::show(book), QStringLiteral("delete a book")); }},
    };
}

QWidget *BookBottomDialog::buildBody()
{
    return SheetGrid::build(this, buttons(m_book));
}

/*
 * Asks before deleting a book and marks the change for sync afterwards. A removal that throws
 * skips the mark and reaches BookConfirm, which leaves the dialog open.
 */
#include "dialogs/book_dialog/delete_book_dialog.h"

#include "core/helper/book_helper.h"
#include "core/sync/sync_utils.h"
#include "dialogs/book_dialog/book_confirm.h"

namespace {

QCoro::Task<> deleteBook(Book book)
{
    co_await BookHelper::remove(book);
    SyncUtils::modifySync(true);
}

} // namespace

QCoro::Task<> DeleteBookDialog::show(Book book)
{
    co_await BookConfirm::show(QStringLiteral("删除作品：《") + book.name + QStringLiteral("》"),
        QStringLiteral("章节和相关将移入回收站。恢复期限：30天。"), QStringLiteral("删除"), true,
        QStringLiteral("删除失败"), [book] { return deleteBook(book); });
}

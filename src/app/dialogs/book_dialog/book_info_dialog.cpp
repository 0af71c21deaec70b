/*
 * Queries the book's details first, then shows them in a message dialog and awaits its close.
 */
#include "dialogs/book_dialog/book_info_dialog.h"

#include "core/helper/book_helper.h"
#include "widgets/ov_dialog/ov_message_dialog.h"

QCoro::Task<> BookInfoDialog::show(Book book)
{
    const QString info = co_await BookHelper::queryBookInfo(book);
    co_await (new OvMessageDialog(QStringLiteral("详情"), info))->show();
}

/*
 * Opens a book for writing: the row is read first, then a developer option may divert it to the
 * phone editor, and otherwise the installed opener receives it. The installer and the start share
 * one stored opener, so the installer has to run before a start can show the desktop screen.
 */
#include "pages/book_page/book_page.h"

#include <QLoggingCategory>

#include "core/helper/book_helper.h"
#include "pages/editor_page/developer_book_page.h"
#include "platform/developer_options.h"
#include "widgets/ov_toast/toast_utils.h"

Q_LOGGING_CATEGORY(lcBookPage, "plumeo.book")

namespace {

BookPage::EditorOpener &editorOpener()
{
    // Built on the first call, so it is ready however early an opener is installed.
    static BookPage::EditorOpener s_opener;
    return s_opener;
}

} // namespace

QCoro::Task<> BookPage::start(QString bookId, std::optional<QString> articleId, std::optional<QString> searchKey)
{
    const std::optional<Book> book = co_await BookHelper::queryById(bookId);
    if (!book) {
        ToastUtils::show(QStringLiteral("操作失败：作品不存在"));
        co_return;
    }
    if (!articleId)
        searchKey.reset();
    if (DeveloperOptions::phoneEditor()) {
        DeveloperBookPage::start(*book);
        co_return;
    }
    if (editorOpener())
        editorOpener()(*book, std::move(articleId), std::move(searchKey));
    else
        qCInfo(lcBookPage, "no editing screen to open book %s", qPrintable(bookId));
}

void BookPage::setEditorOpener(EditorOpener opener)
{
    editorOpener() = std::move(opener);
}

/*
 * Builds the popup entries for one article row and hands them to the shared menu helper. The
 * closures hold their own copy of the article, so they can run after the row that opened the menu
 * has been rebuilt or has gone. Entries whose work is a coroutine go through
 * TaskUtils::fireAndForget with a label; the others call their dialog directly.
 */
#include "pages/catalog_view/article_context_menu.h"

#include "core/helper/article_helper.h"
#include "core/utils/file_utils.h"
#include "core/utils/task_utils.h"
#include "dialogs/dialog_collection/dialog_collection.h"
#include "pages/book_page/book_logic.h"
#include "pages/catalog_view/catalog_menu_utils.h"

namespace {

// The text alone, without its title, as stored once the saves still on their way are done: the row the menu
// was opened with may be older than what was just typed.
QCoro::Task<> exportArticle(Article article)
{
    // The article is taken by value, so the coroutine owns it across its suspensions even when the
    // menu and its closures are gone.
    co_await ArticleHelper::waitForSaves(article.id);
    // An id that finds nothing falls back to the text captured with the menu; the file name comes
    // from the captured article in both cases.
    const std::optional<Article> stored = co_await ArticleHelper::queryById(article.id);
    co_await FileUtils::saveTxtFileToPickDir(article.name, stored ? stored->text : article.text);
}

} // namespace

void ArticleContextMenu::show(
    const QWidget *context, QPoint globalPos, QPointer<BookLogic> bookLogic, const Article &article)
{
    CatalogMenuUtils::showAt(context, globalPos, items(std::move(bookLogic), article));
}

QList<OvPopupItem> ArticleContextMenu::items(QPointer<BookLogic> bookLogic, const Article &article)
{
    const QString label = ArticleHelper::getTypeStr(article.type);
    QList<OvPopupItem> items;
    items << OvPopupItem{QStringLiteral("新建章节"), [bookLogic, article] {
                             // The QPointer turns null if the book's logic is destroyed while the
                             // menu is open.
                             if (!bookLogic)
                                 return;
                             // The chapter dialog takes no volume argument, so the row's volume is
                             // put into the book's logic before the dialog starts.
                             bookLogic->selectVolumeId().set(article.volumeId);
                             TaskUtils::fireAndForget(
                                 DialogCollection::showAddChapterDialog(), QStringLiteral("new chapter dialog"));
                         }};
    items << OvPopupItem{QStringLiteral("新建分卷"), [article] {
                             TaskUtils::fireAndForget(DialogCollection::showAddVolumeDialog(article.bookId),
                                 QStringLiteral("new volume dialog"));
                         }};
    items << OvPopupItem{QStringLiteral("重命名"), [article] {
                             TaskUtils::fireAndForget(
                                 DialogCollection::showRenameArticleDialog(article), QStringLiteral("rename dialog"));
                         }};
    if (article.type == ArticleType::chapter)
        items << OvPopupItem{
            QStringLiteral("移至分卷"), [article] { DialogCollection::showMoveChapterDialog(article); }};
    items << OvPopupItem{QStringLiteral("导出") + label, [article] {
                             TaskUtils::fireAndForget(exportArticle(article), QStringLiteral("export of a chapter"));
                         }};
    items << OvPopupItem{
        QStringLiteral("详细信息"), [article] { DialogCollection::showArticleDetailsDialog(article); }};
    items << OvPopupItem{
        QStringLiteral("删除") + label, [article] { DialogCollection::showDeleteArticleDialog(article); }, true};
    return items;
}

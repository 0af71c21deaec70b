/*
 * Builds the popup menu of a volume row and carries out its entries. The menu is a list of
 * labelled callbacks made afresh for each showing; a callback runs later, so it holds its own copy
 * of the volume and a guarded pointer to the book logic. Dialogs and the export are coroutines
 * started without waiting. The export gathers the text first and only then hands it over to be
 * saved.
 */
#include "pages/catalog_view/volume_context_menu.h"

#include "core/helper/article_helper.h"
#include "core/utils/file_utils.h"
#include "core/utils/task_utils.h"
#include "dialogs/dialog_collection/dialog_collection.h"
#include "pages/book_page/book_logic.h"
#include "pages/catalog_view/catalog_menu_utils.h"

namespace {

// The volume is taken by value because the coroutine outlives the callback that starts it; a
// reference could dangle after the first wait.
QCoro::Task<> exportVolume(Volume volume)
{
    const QString text = co_await VolumeContextMenu::_generateVolumeText(volume);
    co_await FileUtils::saveTxtFileToPickDir(volume.name, text);
}

} // namespace

void VolumeContextMenu::show(
    const QWidget *context, QPoint globalPos, QPointer<BookLogic> bookLogic, const Volume &volume)
{
    CatalogMenuUtils::showAt(context, globalPos, items(std::move(bookLogic), volume));
}

QList<OvPopupItem> VolumeContextMenu::items(QPointer<BookLogic> bookLogic, const Volume &volume)
{
    QList<OvPopupItem> items;
    items << OvPopupItem{QStringLiteral("新建章节"), [bookLogic, volume] {
                             // The book logic may be gone by the time the entry is pressed, and
                             // then nothing happens.
                             if (!bookLogic)
                                 return;
                             // The chapter dialog is passed no volume, so the choice has to stand
                             // in the book logic before it opens.
                             bookLogic->selectVolumeId().set(volume.id);
                             TaskUtils::fireAndForget(
                                 DialogCollection::showAddChapterDialog(), QStringLiteral("new chapter dialog"));
                         }};
    items << OvPopupItem{QStringLiteral("新建分卷"), [bookLogic] {
                             if (!bookLogic)
                                 return;
                             TaskUtils::fireAndForget(DialogCollection::showAddVolumeDialog(bookLogic->bookId()),
                                 QStringLiteral("new volume dialog"));
                         }};
    items << OvPopupItem{QStringLiteral("重命名"), [volume] {
                             TaskUtils::fireAndForget(
                                 DialogCollection::showRenameVolumeDialog(volume), QStringLiteral("rename dialog"));
                         }};
    items << OvPopupItem{QStringLiteral("导出分卷"),
        [volume] { TaskUtils::fireAndForget(exportVolume(volume), QStringLiteral("export of a volume")); }};
    items << OvPopupItem{QStringLiteral("详细信息"), [volume] {
                             TaskUtils::fireAndForget(
                                 DialogCollection::showVolumeDetailsDialog(volume), QStringLiteral("volume details"));
                         }};
    items << OvPopupItem{
        QStringLiteral("删除分卷"), [volume] { DialogCollection::showDeleteVolumeDialog(volume); }, true};
    return items;
}

QCoro::Task<QString> VolumeContextMenu::_generateVolumeText(Volume volume)
{
    // Text typed a moment ago may still be on its way to the database: the file holds it too.
    co_await ArticleHelper::flushPendingSaves();
    // Queried after the flush above; the other way round the export could miss the newest typing.
    const QList<Article> chapters
        = co_await ArticleHelper::queryArticles(ArticleType::chapter, volume.bookId, volume.id);
    QString text;
    // Chapters A with text x and B with text y give A, x, B, y, each followed by two line feeds,
    // the last one too.
    for (const Article &chapter : chapters)
        text += chapter.name + QStringLiteral("\n\n") + chapter.text + QStringLiteral("\n\n");
    co_return text;
}

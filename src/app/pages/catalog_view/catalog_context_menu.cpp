/*
 * Builds the menu for a click that hit no row. The closures hold a QPointer to the book's logic
 * and test it when tapped, since the book may be closed while the menu is open. With no article to
 * take ids from, they ask the logic for the book id at the moment of the tap.
 */
#include "pages/catalog_view/catalog_context_menu.h"

#include "core/utils/task_utils.h"
#include "dialogs/dialog_collection/dialog_collection.h"
#include "pages/book_page/book_logic.h"
#include "pages/catalog_view/catalog_menu_utils.h"

void CatalogContextMenu::show(const QWidget *context, QPoint globalPos, QPointer<BookLogic> bookLogic, bool isRelateTab)
{
    CatalogMenuUtils::showAt(context, globalPos, items(std::move(bookLogic), isRelateTab));
}

QList<OvPopupItem> CatalogContextMenu::items(QPointer<BookLogic> bookLogic, bool isRelateTab)
{
    if (isRelateTab) {
        return {OvPopupItem{QStringLiteral("新建相关"), [bookLogic] {
                                if (bookLogic)
                                    DialogCollection::showAddRelateDialog(bookLogic->bookId());
                            }}};
    }
    return {
        OvPopupItem{QStringLiteral("新建章节"),
            [bookLogic] {
                if (!bookLogic)
                    return;
                // Replaces what a row's menu may have left in the same observable, so a volume
                // chosen there does not carry over to this chapter.
                bookLogic->selectVolumeId().set(QString());
                TaskUtils::fireAndForget(
                    DialogCollection::showAddChapterDialog(), QStringLiteral("new chapter dialog"));
            }},
        OvPopupItem{QStringLiteral("新建分卷"),
            [bookLogic] {
                if (bookLogic)
                    TaskUtils::fireAndForget(DialogCollection::showAddVolumeDialog(bookLogic->bookId()),
                        QStringLiteral("new volume dialog"));
            }},
    };
}

/*
 * Routes what the user does on a shelf to replaceable handlers that open pages, menus and sheets.
 * Callers use the static methods, and each of these looks up its handler in one shared table at
 * the time of the call, so a replacement takes effect from the next action. The table starts out
 * with the program's own handlers.
 */
#include "pages/home_page/shelf_actions.h"

#include <QWidget>

#include "core/utils/task_utils.h"
#include "dialogs/bottom_dialog/book_bottom_dialog.h"
#include "dialogs/bottom_dialog/group_bottom_dialog.h"
#include "pages/book_page/book_page.h"
#include "pages/group_page/group_page.h"
#include "pages/home_page/book_context_menu.h"
#include "pages/home_page/group_context_menu.h"

ShelfActions::Handlers ShelfActions::defaults()
{
    Handlers h;
    h.openBook = [](const QString &bookId) {
        TaskUtils::fireAndForget(BookPage::start(bookId), QStringLiteral("open book"));
    };
    h.openGroup = [](const Group &group) {
        // The page gets an observable with its own copy of the group, separate from the row or
        // cover that was tapped.
        auto *page = new GroupPage(new Observable<Group>(group));
        TaskUtils::fireAndForget(page->show(), QStringLiteral("group page"));
    };
    h.bookMenu = &BookContextMenu::show;
    h.groupMenu = &GroupContextMenu::show;
    h.bookSheet = [](const Book &book) {
        // Made on the heap because the task from show() can go on after this lambda has returned.
        TaskUtils::fireAndForget((new BookBottomDialog(book))->show(), QStringLiteral("book sheet"));
    };
    h.groupSheet = [](const Group &group) {
        TaskUtils::fireAndForget((new GroupBottomDialog(group))->show(), QStringLiteral("group sheet"));
    };
    return h;
}

ShelfActions::Handlers &ShelfActions::handlers()
{
    // Filled on first use and then shared for the rest of the run, so a replaced handler stays
    // until it is assigned again.
    static Handlers h = defaults();
    return h;
}

void ShelfActions::openBook(const QString &bookId)
{
    // Calling an empty std::function throws, so a cleared handler makes the action do nothing; the
    // methods below test theirs in the same way.
    if (handlers().openBook)
        handlers().openBook(bookId);
}

void ShelfActions::openGroup(const Group &group)
{
    if (handlers().openGroup)
        handlers().openGroup(group);
}

void ShelfActions::showBookMenu(const QWidget *context, QPoint globalPosition, const Book &book)
{
    if (handlers().bookMenu)
        handlers().bookMenu(context, globalPosition, book);
}

void ShelfActions::showGroupMenu(const QWidget *context, QPoint globalPosition, const Group &group)
{
    if (handlers().groupMenu)
        handlers().groupMenu(context, globalPosition, group);
}

void ShelfActions::showBookSheet(const Book &book)
{
    if (handlers().bookSheet)
        handlers().bookSheet(book);
}

void ShelfActions::showGroupSheet(const Group &group)
{
    if (handlers().groupSheet)
        handlers().groupSheet(group);
}

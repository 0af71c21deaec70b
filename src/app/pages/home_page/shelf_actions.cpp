#include "pages/home_page/shelf_actions.h"

#include <QWidget>

#include "core/utils/task_utils.h"
#include "pages/group_page/group_page.h"

ShelfActions::Handlers ShelfActions::defaults()
{
    Handlers h;
    // The editing screen replaces this when it exists; until then opening a book is only logged.
    h.openBook = [](const QString &bookId) { qInfo("no editing screen to open book %s", qPrintable(bookId)); };
    h.openGroup = [](const Group &group) {
        auto *page = new GroupPage(new Observable<Group>(group));
        TaskUtils::fireAndForget(page->show(), QStringLiteral("group page"));
    };
    h.bookMenu = [](const QWidget *, QPoint, const Book &book) { qInfo("book menu of %s", qPrintable(book.id)); };
    h.groupMenu = [](const QWidget *, QPoint, const Group &group) { qInfo("group menu of %s", qPrintable(group.id)); };
    h.bookSheet = [](const Book &book) { qInfo("book sheet of %s", qPrintable(book.id)); };
    h.groupSheet = [](const Group &group) { qInfo("group sheet of %s", qPrintable(group.id)); };
    return h;
}

ShelfActions::Handlers &ShelfActions::handlers()
{
    static Handlers h = defaults();
    return h;
}

void ShelfActions::openBook(const QString &bookId)
{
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

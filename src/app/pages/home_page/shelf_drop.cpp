/*
 * Turns a drag over the shelf into list moves and stored changes. enter() reorders the list being
 * shown, isToGroup() only answers a question, and drop() writes to the database without reordering
 * anything, so it has to be given the list as enter() left it.
 */
#include "pages/home_page/shelf_drop.h"

#include "core/helper/book_helper.h"
#include "core/helper/group_helper.h"
#include "core/ui/ui_bridge.h"

bool ShelfDrop::enter(ObservableList<ShelfItem> &items, const QString &draggedId, const QString &targetId)
{
    const qsizetype from = ShelfItems::indexOf(items.value(), draggedId);
    const qsizetype to = ShelfItems::indexOf(items.value(), targetId);
    if (from < 0 || to < 0 || from == to)
        return false;
    if (ShelfItems::isBook(items.at(from)) != ShelfItems::isBook(items.at(to)))
        return false;
    // With A, B, C, dragging A onto C moves index 0 to 2 and gives B, C, A.
    items.move(from, to);
    return true;
}

bool ShelfDrop::isToGroup(const QList<ShelfItem> &items, const QString &draggedId, const QString &targetId)
{
    const qsizetype from = ShelfItems::indexOf(items, draggedId);
    const qsizetype to = ShelfItems::indexOf(items, targetId);
    return from >= 0 && to >= 0 && ShelfItems::isBook(items.at(from)) && !ShelfItems::isBook(items.at(to));
}

// The arguments are taken by value because the coroutine outlives the caller's variables once it
// suspends.
QCoro::Task<> ShelfDrop::drop(QList<ShelfItem> items, QString draggedId, QString targetId)
{
    const qsizetype from = ShelfItems::indexOf(items, draggedId);
    const qsizetype to = ShelfItems::indexOf(items, targetId);
    if (from < 0 || to < 0)
        co_return;
    const ShelfItem dragged = items.at(from);
    const ShelfItem target = items.at(to);
    if (const Book *book = std::get_if<Book>(&dragged)) {
        // A release over the row's own cell also comes here: enter() may have moved it earlier,
        // and that order still has to be stored.
        if (ShelfItems::isBook(target)) {
            // Positions only: each row is read again and keeps whatever else changed meanwhile.
            co_await BookHelper::sort(ShelfItems::rowsOf<Book>(items));
            co_return;
        }
        const Group group = std::get<Group>(target);
        const std::optional<Book> moved = co_await BookHelper::moveLiveToGroup(*book, group.id);
        if (moved)
            UiBridge::toast(QStringLiteral("移至分组：") + group.name);
        co_return;
    }
    if (!ShelfItems::isBook(target))
        co_await GroupHelper::sort(ShelfItems::rowsOf<Group>(items));
}

QCoro::Task<> ShelfDrop::dropOutOfGroup(Book book)
{
    // The empty id means no group.
    const std::optional<Book> moved = co_await BookHelper::moveLiveToGroup(book, QString());
    if (moved)
        UiBridge::toast(QStringLiteral("移出分组"));
}

#pragma once

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include "core/utils/observable.h"
#include "pages/home_page/shelf_item.h"

// What a drag on the grid shelf does to the list it shows and to the database.
class ShelfDrop final
{
public:
    // The dragged row entered the target's cell: rows of the same kind trade places (the dragged row is taken out
    // and put in at the target's index). Returns whether the list changed.
    static bool enter(ObservableList<ShelfItem> &items, const QString &draggedId, const QString &targetId);
    // Whether holding the dragged row over the target would drop a book into a group.
    static bool isToGroup(const QList<ShelfItem> &items, const QString &draggedId, const QString &targetId);

    // The dragged row was released over the target's cell (its own included), items being the list as shown:
    // books over a book store the order of every book shown, groups over a group the order of every group, a book
    // over a group moves into it (with its toast); a group over a book does nothing.
    static QCoro::Task<> drop(QList<ShelfItem> items, QString draggedId, QString targetId);
    // A book released outside the group page's box leaves its group for the end of the shelf.
    static QCoro::Task<> dropOutOfGroup(Book book);

private:
    ShelfDrop() = delete;
};

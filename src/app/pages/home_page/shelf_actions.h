#pragma once

#include <functional>

#include <QPoint>
#include <QString>

#include "core/database/book/book.h"
#include "core/database/group/group.h"

class QWidget;

// What taps, right clicks and long presses on the shelves and the group page lead to. Each handler can be
// replaced (tests record them).
class ShelfActions final
{
public:
    struct Handlers
    {
        std::function<void(const QString &bookId)> openBook;
        std::function<void(const Group &group)> openGroup;
        std::function<void(const QWidget *context, QPoint globalPosition, const Book &book)> bookMenu;
        std::function<void(const QWidget *context, QPoint globalPosition, const Group &group)> groupMenu;
        std::function<void(const Book &book)> bookSheet;
        std::function<void(const Group &group)> groupSheet;
    };

    // The handlers in force; assign one to replace it.
    static Handlers &handlers();
    // The program's own handlers.
    static Handlers defaults();

    static void openBook(const QString &bookId);
    static void openGroup(const Group &group);
    static void showBookMenu(const QWidget *context, QPoint globalPosition, const Book &book);
    static void showGroupMenu(const QWidget *context, QPoint globalPosition, const Group &group);
    static void showBookSheet(const Book &book);
    static void showGroupSheet(const Group &group);

private:
    ShelfActions() = delete;
};

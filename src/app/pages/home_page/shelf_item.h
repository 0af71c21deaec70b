#pragma once

#include <variant>

#include <QList>
#include <QString>

#include "core/database/book/book.h"
#include "core/database/group/group.h"

// One entry of a shelf: a group or a book.
using ShelfItem = std::variant<Group, Book>;

namespace ShelfItems {

inline const QString &idOf(const ShelfItem &item)
{
    return std::visit([](const auto &row) -> const QString & { return row.id; }, item);
}

inline bool isBook(const ShelfItem &item)
{
    return std::holds_alternative<Book>(item);
}

// The index of the entry with that id, -1 when there is none.
inline qsizetype indexOf(const QList<ShelfItem> &items, const QString &id)
{
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (idOf(items.at(i)) == id)
            return i;
    }
    return -1;
}

template <typename Row> QList<Row> rowsOf(const QList<ShelfItem> &items)
{
    QList<Row> rows;
    for (const ShelfItem &item : items) {
        if (const Row *row = std::get_if<Row>(&item))
            rows << *row;
    }
    return rows;
}

} // namespace ShelfItems

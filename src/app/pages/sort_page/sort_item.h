#pragma once

#include <variant>

#include <QString>

#include "core/database/book/book.h"
#include "core/database/group/group.h"

// One row of the sort page: a book or a group, as read when the page opened.
using SortItem = std::variant<Book, Group>;

namespace SortItems {

inline QString idOf(const SortItem &item)
{
    return std::visit([](const auto &row) { return row.id; }, item);
}

inline QString titleOf(const SortItem &item)
{
    return std::visit([](const auto &row) { return row.getSortTitle(); }, item);
}

} // namespace SortItems

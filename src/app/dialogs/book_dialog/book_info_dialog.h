#pragma once

#include <qcoro/qcorotask.h>

#include "core/database/book/book.h"

// "详情": the book's name, author, tag, counts, words and times.
class BookInfoDialog final
{
public:
    // Completes when the dialog closed.
    static QCoro::Task<> show(Book book);

private:
    BookInfoDialog() = delete;
};

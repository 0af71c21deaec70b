#pragma once

#include <qcoro/qcorotask.h>

#include "core/database/book/book.h"

// "删除作品：《name》": confirming moves the book's chapters and notes into the recycle bin.
class DeleteBookDialog final
{
public:
    // Completes when the dialog closed and, after a confirmation, the book was deleted.
    static QCoro::Task<> show(Book book);

private:
    DeleteBookDialog() = delete;
};

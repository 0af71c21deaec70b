#pragma once

#include <functional>
#include <optional>

#include <QString>

#include <qcoro/qcorotask.h>

#include "core/database/book/book.h"

// The entry through which the shelf and the search open a book for writing.
class BookPage final
{
public:
    // Starts the desktop editing screen for a book, with the chapter to open and the text to find in it.
    using EditorOpener = std::function<void(const Book &book, std::optional<QString> articleId,
        std::optional<QString> searchKey)>;

    // Reads the book; a book that no longer exists is reported by a toast and nothing opens. Otherwise the
    // editing screen starts with it (the article and the search text only when an article is given).
    static QCoro::Task<> start(QString bookId, std::optional<QString> articleId = std::nullopt,
        std::optional<QString> searchKey = std::nullopt);

    // The editing screen installs its start here; until then an opened book is only logged.
    static void setEditorOpener(EditorOpener opener);

private:
    BookPage() = delete;
};

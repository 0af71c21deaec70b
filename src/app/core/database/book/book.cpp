#include "core/database/book/book.h"

const QList<Column<Book>> &Book::columns()
{
    static const QList<Column<Book>> s_columns{
        PLUMEO_BASE_COLUMNS(Book),
        Column<Book>{"name", "TEXT", &Book::name},
        Column<Book>{"author", "TEXT", &Book::author},
        Column<Book>{"flag", "TEXT", &Book::flag},
        Column<Book>{"cover", "TEXT", &Book::cover},
        Column<Book>{"brief", "TEXT", &Book::brief},
        Column<Book>{"seq", "INTEGER", &Book::seq},
        Column<Book>{"groupId", "TEXT NOT NULL DEFAULT ''", &Book::groupId},
    };
    return s_columns;
}

// Transient fields are not part of a row's identity.
bool Book::operator==(const Book &other) const
{
    return static_cast<const Base &>(*this) == other && name == other.name && author == other.author
        && flag == other.flag && cover == other.cover && brief == other.brief && seq == other.seq
        && groupId == other.groupId;
}

QString Book::getSortTitle() const
{
    return QStringLiteral("《") + name + QStringLiteral("》");
}

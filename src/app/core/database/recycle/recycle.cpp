#include "core/database/recycle/recycle.h"

const QList<Column<Recycle>> &Recycle::columns()
{
    static const QList<Column<Recycle>> s_columns{
        PLUMEO_BASE_COLUMNS(Recycle),
        Column<Recycle>{"name", "TEXT", &Recycle::name},
        Column<Recycle>{"text", "TEXT", &Recycle::text},
        Column<Recycle>{"type", "TEXT", &Recycle::type},
        Column<Recycle>{"bookName", "TEXT", &Recycle::bookName},
        Column<Recycle>{"wordsNumText", "INTEGER", &Recycle::wordsNumText},
        Column<Recycle>{"wordsNumAll", "INTEGER", &Recycle::wordsNumAll},
    };
    return s_columns;
}

// Transient fields are not part of a row's identity.
bool Recycle::operator==(const Recycle &other) const
{
    return static_cast<const Base &>(*this) == other && name == other.name && text == other.text && type == other.type
        && bookName == other.bookName && wordsNumText == other.wordsNumText && wordsNumAll == other.wordsNumAll;
}

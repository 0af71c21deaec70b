#include "core/database/history/history.h"

const QList<Column<History>> &History::columns()
{
    static const QList<Column<History>> s_columns{
        PLUMEO_BASE_COLUMNS(History),
        Column<History>{"articleId", "TEXT", &History::articleId},
        Column<History>{"text", "TEXT", &History::text},
        Column<History>{"wordsNumText", "INTEGER", &History::wordsNumText},
        Column<History>{"wordsNumAll", "INTEGER", &History::wordsNumAll},
    };
    return s_columns;
}

// Transient fields are not part of a row's identity.
bool History::operator==(const History &other) const
{
    return static_cast<const Base &>(*this) == other && articleId == other.articleId && text == other.text
        && wordsNumText == other.wordsNumText && wordsNumAll == other.wordsNumAll;
}

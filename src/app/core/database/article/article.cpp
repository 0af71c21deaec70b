/*
 * Ties the fields of Article to their table columns and compares two articles by their stored
 * values.
 */
#include "core/database/article/article.h"

const QList<Column<Article>> &Article::columns()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QList<Column<Article>> s_columns{
        PLUMEO_BASE_COLUMNS(Article),
        Column<Article>{"name", "TEXT", &Article::name},
        Column<Article>{"type", "TEXT", &Article::type},
        Column<Article>{"brief", "TEXT", &Article::brief},
        Column<Article>{"bookId", "TEXT", &Article::bookId},
        Column<Article>{"volumeId", "TEXT", &Article::volumeId},
        Column<Article>{"text", "TEXT", &Article::text},
        Column<Article>{"seq", "INTEGER", &Article::seq},
        Column<Article>{"wordsNumText", "INTEGER", &Article::wordsNumText},
        Column<Article>{"wordsNumAll", "INTEGER", &Article::wordsNumAll},
    };
    return s_columns;
}

// Transient fields are not part of a row's identity.
bool Article::operator==(const Article &other) const
{
    // The cast selects the comparison for Base; without it this operator would call itself
    // endlessly. A newly stored field needs an entry in columns() and a term here.
    return static_cast<const Base &>(*this) == other && name == other.name && type == other.type && brief == other.brief
        && bookId == other.bookId && volumeId == other.volumeId && text == other.text && seq == other.seq
        && wordsNumText == other.wordsNumText && wordsNumAll == other.wordsNumAll;
}

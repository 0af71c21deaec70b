#include "core/database/article/simple_article.h"

const QList<Column<SimpleArticle>> &SimpleArticle::columns()
{
    static const QList<Column<SimpleArticle>> s_columns{
        Column<SimpleArticle>{"id", "", &SimpleArticle::id},
        Column<SimpleArticle>{"name", "", &SimpleArticle::name},
        Column<SimpleArticle>{"type", "", &SimpleArticle::type},
        Column<SimpleArticle>{"bookId", "", &SimpleArticle::bookId},
        Column<SimpleArticle>{"volumeId", "", &SimpleArticle::volumeId},
        Column<SimpleArticle>{"wordsNumText", "", &SimpleArticle::wordsNumText},
        Column<SimpleArticle>{"wordsNumAll", "", &SimpleArticle::wordsNumAll},
    };
    return s_columns;
}

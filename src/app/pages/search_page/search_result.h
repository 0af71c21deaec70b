#pragma once

#include <QList>
#include <QString>

#include "core/database/book/book.h"
#include "core/database/volume/volume.h"

// One chapter or related note that matched: where it lives and a piece of its text around the first hit.
struct ArticleSearchResult
{
    QString bookId;
    QString bookName;   // empty when the book row is missing
    QString volumeName; // empty outside every volume or when the volume row is missing
    QString articleId;
    QString title;
    QString snippet;

    bool operator==(const ArticleSearchResult &) const = default;
};

struct VolumeSearchResult
{
    Volume volume;
    QString bookName;

    bool operator==(const VolumeSearchResult &) const = default;
};

// One finished search, published at once when its last query ends.
struct SearchResult
{
    QString key;
    QList<Book> books;
    QList<VolumeSearchResult> volumes;
    QList<ArticleSearchResult> chapters;
    QList<ArticleSearchResult> relates;

    bool operator==(const SearchResult &) const = default;
};

#pragma once

#include <memory>

#include <QString>

#include "core/database/article/article.h"

// One screen page of the reading mode. Pages are told apart by identity (the same object), never by value: the
// window of pages keeps a page object when it moves, so the pager can find the page it was showing.
struct ReaderPageBean
{
    // Position of the page within its article, from 0.
    int pageIndex = 0;
    // Number of pages of the article.
    int pageCount = 0;
    // The book's name when the page was cut.
    QString bookName;
    QString text;
    Article article;

    bool isSameArticle(const ReaderPageBean &other) const { return article.id == other.article.id; }
};

using ReaderPageRef = std::shared_ptr<const ReaderPageBean>;

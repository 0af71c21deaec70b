#pragma once

#include <optional>

#include "core/database/article/article.h"
#include "core/database/book/book.h"
#include "widgets/ov_view/ov_stateful_view.h"

// One chapter laid out as a single tall picture in the look of the writing page, to save or share.
class ShareImagePage final : public OvStatefulView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ShareImagePage)

public:
    ShareImagePage(std::optional<Book> book, Article article, QWidget *parent = nullptr);

    // Opens the page over the window and returns at once. Without a book the author line and the book's name
    // are left out.
    static void start(std::optional<Book> book, Article article);

protected:
    QWidget *onBuild() override;

private:
    std::optional<Book> m_book;
    Article m_article;
};

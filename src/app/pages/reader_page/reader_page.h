#pragma once

#include <qcoro/qcorotask.h>

#include "core/database/article/article.h"
#include "widgets/ov_view/ov_stateless_view.h"

// The reading mode of the open book: its chapters and related notes as pages turned sideways.
class ReaderPage final : public OvStatelessView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReaderPage)

public:
    static constexpr const char *articleMissing = "文章不存在";
    static constexpr const char *noBook = "未打开作品";

    explicit ReaderPage(Article article, QWidget *parent = nullptr);

    // Opens the reading mode at the article's first page and completes when it has been closed. The article is
    // read again first: one that is gone or deleted, or whose book is, opens nothing and says "文章不存在"; without
    // an open book (a registered BookLogic) nothing opens either.
    static QCoro::Task<> start(Article article);

protected:
    QWidget *onBuild() override;

private:
    Article m_article;
};

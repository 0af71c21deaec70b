#pragma once

#include <QPointer>

#include <qcoro/qcorotask.h>

#include "core/database/article/article.h"
#include "widgets/ov_view/ov_stateless_view.h"

class ReaderFunctionView;
class ReaderLogic;
class ReaderPager;

// The reading mode of the open book: its chapters and related notes as pages turned sideways, with the function
// panel over them. Makes its ReaderLogic and registers it by type for as long as the screen lives.
class ReaderPage final : public OvStatelessView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReaderPage)

public:
    static constexpr const char *articleMissing = "文章不存在";
    static constexpr const char *noBook = "未打开作品";

    // Needs a registered BookLogic.
    explicit ReaderPage(Article article, QWidget *parent = nullptr);

    // Opens the reading mode at the article's first page, in the dark colour set whatever the window shows, and
    // completes when it has been closed. The article is read again first: one that is gone or deleted, or whose
    // book is, opens nothing and says "文章不存在"; without an open book (a registered BookLogic) nothing opens
    // either.
    static QCoro::Task<> start(Article article);

    ReaderLogic *logic() const;
    ReaderPager *pager() const;
    ReaderFunctionView *functionView() const;

protected:
    QWidget *onBuild() override;

private:
    void close();

    QPointer<ReaderLogic> m_logic;
    QPointer<ReaderPager> m_pager;
    QPointer<ReaderFunctionView> m_functionView;
};

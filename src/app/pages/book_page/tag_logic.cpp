#include "pages/book_page/tag_logic.h"

#include <QPlainTextEdit>
#include <QPointer>

#include "core/helper/article_helper.h"
#include "pages/book_page/book_logic.h"
#include "widgets/ov_text_field/ov_text_editing_controller.h"

TagLogic::TagLogic(const Article &article, BookLogic *bookLogic)
    : QObject(bookLogic)
    , m_bookLogic(bookLogic)
    , m_article(article)
    , m_titleController(new OvTextEditingController(article.name, this))
    , m_textController(new OvTextEditingController(article.text, this))
{ }

void TagLogic::takeOver(const Article &row)
{
    m_article.set(row);
    // A program write: not reported as an edit, and it clears the controller's undo steps.
    if (m_titleController->text() != row.name)
        m_titleController->setText(row.name, OvTextEditingController::Origin::Program);
    if (m_textController->text() != row.text)
        m_textController->setText(row.text, OvTextEditingController::Origin::Program);
    Q_EMIT historyReset();
}

void TagLogic::onShow()
{ }

void TagLogic::onHide()
{ }

QCoro::Task<> TagLogic::saveText(QString text)
{
    QPointer<TagLogic> self(this);
    const QString id = articleId();
    co_await ArticleHelper::updateText(id, std::move(text));
    const std::optional<Article> stored = co_await ArticleHelper::queryById(id);
    if (self && stored)
        m_article.set(*stored);
}

QCoro::Task<> TagLogic::saveTitle(QString title)
{
    QPointer<TagLogic> self(this);
    const QString id = articleId();
    co_await ArticleHelper::updateTitle(id, std::move(title));
    const std::optional<Article> stored = co_await ArticleHelper::queryById(id);
    if (self && stored)
        m_article.set(*stored);
}

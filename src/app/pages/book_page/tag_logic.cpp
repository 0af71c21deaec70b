#include "pages/book_page/tag_logic.h"

#include <QPointer>

#include "core/helper/article_helper.h"
#include "core/utils/task_utils.h"
#include "pages/book_page/book_logic.h"

TagLogic::TagLogic(const Article &article, BookLogic *bookLogic)
    : QObject(bookLogic)
    , m_bookLogic(bookLogic)
    , m_article(article)
    , m_title(article.name)
    , m_text(article.text)
{ }

void TagLogic::editTitle(const QString &title)
{
    if (title == m_title)
        return;
    m_title = title;
    Q_EMIT titleTextChanged();
    TaskUtils::fireAndForget(saveTitle(title), QStringLiteral("save of a chapter title"));
}

void TagLogic::editText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    Q_EMIT bodyTextChanged();
    TaskUtils::fireAndForget(saveText(text), QStringLiteral("save of a chapter text"));
}

void TagLogic::takeOver(const Article &row)
{
    m_article.set(row);
    if (m_title != row.name) {
        m_title = row.name;
        Q_EMIT titleTextChanged();
    }
    if (m_text != row.text) {
        m_text = row.text;
        Q_EMIT bodyTextChanged();
    }
    ++m_historyGeneration;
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

#include "pages/search_page/search_page_logic.h"

#include <QHash>
#include <QPointer>

#include "core/helper/article_helper.h"
#include "core/helper/book_helper.h"
#include "core/helper/volume_helper.h"
#include "core/utils/history_utils.h"
#include "core/utils/string_utils.h"
#include "core/utils/task_utils.h"

namespace {

constexpr qsizetype snippetLength = 50;

// Names read once per search: one book or volume row serves all of its hits.
class NameCache final
{
public:
    QCoro::Task<QString> bookName(QString id)
    {
        if (const auto it = m_books.constFind(id); it != m_books.cend())
            co_return *it;
        const std::optional<Book> book = co_await BookHelper::queryById(id);
        const QString name = book ? book->name : QString();
        m_books.insert(id, name);
        co_return name;
    }
    QCoro::Task<QString> volumeName(QString id)
    {
        if (id.isEmpty())
            co_return QString();
        if (const auto it = m_volumes.constFind(id); it != m_volumes.cend())
            co_return *it;
        const std::optional<Volume> volume = co_await VolumeHelper::queryById(id);
        const QString name = volume ? volume->name : QString();
        m_volumes.insert(id, name);
        co_return name;
    }

private:
    QHash<QString, QString> m_books;
    QHash<QString, QString> m_volumes;
};

} // namespace

SearchPageLogic::SearchPageLogic(std::optional<Book> book, QObject *parent)
    : QObject(parent)
    , m_book(std::move(book))
{
    m_history.assign(HistoryUtils::getList());
}

QCoro::Task<> SearchPageLogic::onTapSearch(QString key)
{
    QPointer<SearchPageLogic> self(this);
    key = StringUtils::leftWhole(key, maxKeyLength);
    if (key.isEmpty()) {
        // Whatever is still running must not bring its result back over the history.
        (void)m_order.accept(m_order.issue());
        m_searching.set(false);
        co_return;
    }
    // The ticket is taken at the submit, not after the history is stored: a later submit (an empty one
    // included) must win over this one however long the store takes.
    const quint64 ticket = m_order.issue();
    co_await HistoryUtils::add(key);
    if (!self)
        co_return;
    self->m_history.assign(HistoryUtils::getList());
    co_await self->runSearch(key, ticket);
}

QCoro::Task<> SearchPageLogic::search(QString key)
{
    key = StringUtils::leftWhole(key, maxKeyLength);
    if (key.isEmpty())
        co_return;
    co_await runSearch(key, m_order.issue());
}

QCoro::Task<> SearchPageLogic::runSearch(QString key, quint64 ticket)
{
    QPointer<SearchPageLogic> self(this);
    // A submit made while the history was being stored has taken over already.
    if (!m_order.isNewest(ticket))
        co_return;
    m_searching.set(true);
    const std::optional<QString> bookId = m_book ? std::optional<QString>(m_book->id) : std::nullopt;
    SearchResult result;
    result.key = key;
    try {
        if (!m_book)
            result.books = co_await BookHelper::searchKey(key);
        result.volumes = co_await volumeResults(bookId, key);
        result.chapters = co_await articleResults(bookId, key, ArticleType::chapter);
        result.relates = co_await articleResults(bookId, key, ArticleType::relate);
    } catch (...) {
        // Nothing is left waiting for a result that will not come.
        if (self && self->m_order.isNewest(ticket))
            self->m_searching.set(false);
        throw;
    }
    if (!self || !self->m_order.accept(ticket))
        co_return;
    self->m_searching.set(true);
    self->m_result.set(std::move(result));
}

void SearchPageLogic::onTapClearHistory()
{
    TaskUtils::fireAndForget(HistoryUtils::clear(), QStringLiteral("clear the search history"));
    m_history.assign(HistoryUtils::getList());
}

QString SearchPageLogic::snippetOf(const QString &text, const QString &key)
{
    const qsizetype at = key.isEmpty() ? -1 : text.indexOf(key);
    // One unit more than is kept, so the cut sees whether it would split a pair.
    QString snippet = at < 0 ? StringUtils::leftWhole(text.left(snippetLength + 1), snippetLength)
                             : QStringLiteral("…") + key
            + StringUtils::leftWhole(text.mid(at + key.size(), snippetLength + 1), snippetLength);
    snippet.replace(QLatin1Char('\r'), QLatin1Char(' '));
    snippet.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return snippet;
}

QCoro::Task<QList<ArticleSearchResult>> SearchPageLogic::articleResults(
    std::optional<QString> bookId, QString key, QString type)
{
    const QList<Article> rows = co_await ArticleHelper::searchKey(bookId, key, type);
    NameCache names;
    QList<ArticleSearchResult> results;
    results.reserve(rows.size());
    for (const Article &row : rows) {
        ArticleSearchResult hit;
        hit.bookId = row.bookId;
        hit.bookName = co_await names.bookName(row.bookId);
        hit.volumeName = co_await names.volumeName(row.volumeId);
        hit.articleId = row.id;
        hit.title = row.name;
        hit.snippet = snippetOf(row.text, key);
        results << hit;
    }
    co_return results;
}

QCoro::Task<QList<VolumeSearchResult>> SearchPageLogic::volumeResults(std::optional<QString> bookId, QString key)
{
    const QList<Volume> rows = co_await VolumeHelper::searchKey(bookId, key);
    NameCache names;
    QList<VolumeSearchResult> results;
    results.reserve(rows.size());
    for (const Volume &row : rows)
        results << VolumeSearchResult{row, co_await names.bookName(row.bookId)};
    co_return results;
}

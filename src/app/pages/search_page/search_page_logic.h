#pragma once

#include <optional>

#include <QObject>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include "core/database/article/article.h"
#include "core/database/book/book.h"
#include "core/utils/observable.h"
#include "core/utils/reload_order.h"
#include "pages/search_page/search_result.h"

// The state of one opening of the search dialog: over every book, or limited to one. A submitted key goes into the
// shared search history; the key submitted last decides what is shown, so a slower, older search never replaces
// the result of a newer one, and an empty submit that shows the history again is not undone by a search still
// running. GUI thread.
class SearchPageLogic final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SearchPageLogic)

public:
    // The search field's limit, in UTF-16 units; a longer key is cut to it before anything else.
    static constexpr int maxKeyLength = 20;

    explicit SearchPageLogic(std::optional<Book> book, QObject *parent = nullptr);

    const std::optional<Book> &book() const { return m_book; }
    bool isGlobal() const { return !m_book; }
    ObservableList<QString> &history() { return m_history; }
    Observable<bool> &searching() { return m_searching; }
    Observable<SearchResult> &result() { return m_result; }

    // Submits a key as typed (cut to maxKeyLength): an empty one shows the history again; any other is stored in
    // the history and searched. A search that fails shows the history again and rethrows.
    QCoro::Task<> onTapSearch(QString key);
    // Runs the four queries (books only over every book) and publishes their result together.
    QCoro::Task<> search(QString key);
    void onTapClearHistory();

    // The piece of text shown under a hit: from the first exact occurrence of the key, "…" + key + up to 50
    // following UTF-16 units; without one the first 50. A cut never keeps half of a surrogate pair. Line breaks
    // become blanks.
    static QString snippetOf(const QString &text, const QString &key);
    // The hits of one article type with their book and volume names, in the order of the rows.
    static QCoro::Task<QList<ArticleSearchResult>> articleResults(
        std::optional<QString> bookId, QString key, QString type);
    static QCoro::Task<QList<VolumeSearchResult>> volumeResults(std::optional<QString> bookId, QString key);

private:
    // The search of a key whose ticket was taken when it was submitted.
    QCoro::Task<> runSearch(QString key, quint64 ticket);

    std::optional<Book> m_book;
    ObservableList<QString> m_history;
    Observable<bool> m_searching{false};
    Observable<SearchResult> m_result;
    ReloadOrder m_order;
};

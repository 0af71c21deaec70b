/*
 * Collects the texts and names that failed to save, merges them into stored rows, and releases
 * them once the rows are binned. The collected map is a snapshot, so it can be handed to a
 * database job while the queue carries on.
 */
#include "core/helper/article_unsaved.h"

#include <functional>

#include "core/helper/article_helper.h"
#include "core/helper/article_save_queue.h"
#include "core/helper/article_save_status.h"
#include "core/utils/string_utils.h"

Article ArticleUnsaved::appliedTo(Article row) const
{
    // Null means nothing unsaved, while an empty but non-null name is a real edit and replaces the
    // stored one.
    if (!name.isNull())
        row.name = name;
    if (!text.isNull()) {
        const WordsBean counts = StringUtils::_countWords(text);
        row.text = text;
        row.wordsNumText = counts.wordsNumText();
        row.wordsNumAll = counts.wordsNumAll();
    }
    return row;
}

ArticleUnsaved::Map ArticleUnsaved::of(const QStringList &ids)
{
    Map unsaved;
    for (const QString &id : ids) {
        const ArticleUnsaved parts{ArticleSaveQueue::unsavedText(id, ArticlePart::Title),
            ArticleSaveQueue::unsavedText(id, ArticlePart::Text)};
        // Articles without unsaved parts get no entry, which binArticle reads as "use the stored
        // row".
        if (!parts.name.isNull() || !parts.text.isNull())
            unsaved.insert(id, parts);
    }
    return unsaved;
}

namespace {

// The unsaved articles whose stored row is live and matches.
QCoro::Task<QStringList> unsavedWhere(std::function<bool(const Article &)> matches)
{
    QStringList ids;
    // The loop walks its own copy of the ids, so saves that finish during a co_await cannot
    // disturb it.
    for (const QString &id : ArticleSaveStatus::instance().unsavedArticles()) {
        const std::optional<Article> row = co_await ArticleHelper::queryWithoutText(id);
        if (row && !row->isDeleted() && matches(*row))
            ids << id;
    }
    co_return ids;
}

} // namespace

ArticleUnsaved::Map ArticleUnsaved::all()
{
    return of(ArticleSaveStatus::instance().unsavedArticles());
}

QCoro::Task<QStringList> ArticleUnsaved::idsInBook(QString bookId)
{
    co_return co_await unsavedWhere([bookId](const Article &row) { return row.bookId == bookId; });
}

QCoro::Task<QStringList> ArticleUnsaved::idsInVolume(QString volumeId)
{
    co_return co_await unsavedWhere(
        [volumeId](const Article &row) { return row.isChapter() && row.volumeId == volumeId; });
}

void ArticleUnsaved::letGo(const Map &unsaved)
{
    // Goes by article id: discard releases both parts, even if the map held one. A save still
    // running is only marked.
    for (auto it = unsaved.cbegin(); it != unsaved.cend(); ++it)
        ArticleSaveQueue::discard(it.key());
}

#include "core/helper/article_save_queue.h"

#include <memory>
#include <optional>

#include <QFuture>
#include <QHash>
#include <QPromise>

#include <qcoro/qcorofuture.h>

#include "core/utils/task_utils.h"

namespace {

// One text on its way to the database, and everyone waiting for it.
struct Batch
{
    QString text;
    std::shared_ptr<QPromise<void>> promise = std::make_shared<QPromise<void>>();
    QFuture<void> future;

    explicit Batch(QString t)
        : text(std::move(t))
    {
        promise->start();
        future = promise->future();
    }
};

struct Slot
{
    std::optional<Batch> running;
    std::optional<Batch> waiting;
    ArticleSaveQueue::StoreFn store = nullptr;
};

// Keyed by article id; a slot exists while a save of that article runs.
QHash<QString, Slot> &pending()
{
    static QHash<QString, Slot> s_pending;
    return s_pending;
}

// Runs the article's batches one after another until none waits. Never throws: failures go to the batch.
QCoro::Task<> drain(QString articleId)
{
    for (;;) {
        // Look the slot up anew after every suspension; the hash may have grown meanwhile.
        const Slot &slot = pending()[articleId];
        const Batch batch = *slot.running;
        const ArticleSaveQueue::StoreFn store = slot.store;
        try {
            co_await store(articleId, batch.text);
        } catch (...) {
            batch.promise->setException(std::current_exception());
        }
        batch.promise->finish();

        auto it = pending().find(articleId);
        if (!it->waiting) {
            pending().erase(it);
            co_return;
        }
        it->running = std::move(it->waiting);
        it->waiting.reset();
    }
}

QCoro::Task<> awaitQuietly(QFuture<void> future)
{
    try {
        co_await future;
    } catch (...) {
        // The save's own caller hears of it.
    }
}

QFuture<void> lastFuture(const Slot &slot)
{
    return slot.waiting ? slot.waiting->future : slot.running->future;
}

} // namespace

QCoro::Task<> ArticleSaveQueue::save(QString articleId, QString text, StoreFn store)
{
    // Everything up to the co_await runs at the call, so the order of calls is the order of the queue.
    QFuture<void> future;
    auto it = pending().find(articleId);
    if (it == pending().end()) {
        Slot slot;
        slot.running.emplace(std::move(text));
        slot.store = store;
        future = slot.running->future;
        pending().insert(articleId, std::move(slot));
        TaskUtils::fireAndForget(drain(articleId), QStringLiteral("article save"));
    } else if (it->waiting) {
        // The replaced text goes now, not when this call completes (a moved-to QString hands its old value
        // to the source).
        it->waiting->text = std::exchange(text, QString());
        it->store = store;
        future = it->waiting->future;
    } else {
        it->waiting.emplace(std::move(text));
        it->store = store;
        future = it->waiting->future;
    }
    co_await future;
}

QCoro::Task<> ArticleSaveQueue::waitFor(QString articleId)
{
    for (;;) {
        const auto it = pending().constFind(articleId);
        if (it == pending().constEnd())
            co_return;
        co_await awaitQuietly(lastFuture(*it));
    }
}

QCoro::Task<> ArticleSaveQueue::flush()
{
    while (!pending().isEmpty())
        co_await awaitQuietly(lastFuture(pending().cbegin().value()));
}

bool ArticleSaveQueue::isIdle()
{
    return pending().isEmpty();
}

QStringList ArticleSaveQueue::pendingArticles()
{
    QStringList ids = pending().keys();
    ids.sort();
    return ids;
}

bool ArticleSaveQueue::isIdle(const QString &articleId)
{
    return !pending().contains(articleId);
}

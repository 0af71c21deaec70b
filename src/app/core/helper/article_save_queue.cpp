#include "core/helper/article_save_queue.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

#include <QFuture>
#include <QHash>
#include <QLoggingCategory>
#include <QPromise>
#include <QTimer>

#include <qcoro/qcorofuture.h>

#include "core/database/db_error.h"
#include "core/helper/article_save_status.h"
#include "core/utils/task_utils.h"

namespace {

Q_LOGGING_CATEGORY(lcQueue, "plumeo.save")

struct Key
{
    QString articleId;
    ArticlePart part = ArticlePart::Text;

    bool operator==(const Key &) const = default;
};

size_t qHash(const Key &key, size_t seed = 0)
{
    return qHashMulti(seed, key.articleId, int(key.part));
}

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
    // The text of the last failed save, kept while nothing runs; null when there is none.
    QString failedText;
    // Failures in a row, for the wait before the next try.
    int failures = 0;
    // A timer started for an earlier failure finds a newer number and does nothing.
    quint64 retryGeneration = 0;
    // The writer let the text go while its save ran: a failure of it keeps nothing.
    bool discardOnFailure = false;
};

// Keyed by article and part; a slot exists while a save of that part runs, waits or is kept after a failure.
QHash<Key, Slot> &pending()
{
    static QHash<Key, Slot> s_pending;
    return s_pending;
}

bool s_retriesHeld = false;

// The owner of the retry timers: the queue itself lives as long as the program.
QObject &timerContext()
{
    static QObject s_context;
    return s_context;
}

QCoro::Task<> drain(Key key);

// Puts the text in the slot's running place and starts its save; the future of that save.
QFuture<void> startRunning(const Key &key, Slot &slot, QString text)
{
    ++slot.retryGeneration;
    slot.failedText = QString();
    slot.running.emplace(std::move(text));
    // Taken before the save starts: a save that fails at once changes the slot before this returns.
    QFuture<void> future = slot.running->future;
    TaskUtils::fireAndForget(drain(key), QStringLiteral("article save"));
    return future;
}

void retry(const Key &key, quint64 generation)
{
    const auto it = pending().find(key);
    if (s_retriesHeld || it == pending().end() || it->running || it->failedText.isNull()
        || it->retryGeneration != generation)
        return;
    startRunning(key, *it, it->failedText);
}

void scheduleRetry(const Key &key, Slot &slot)
{
    const quint64 generation = ++slot.retryGeneration;
    QTimer::singleShot(
        ArticleSaveQueue::retryDelay(slot.failures), &timerContext(), [key, generation] { retry(key, generation); });
}

// Runs the batches of the key one after another until none waits, or one fails with none behind it. Never
// throws: failures go to the batch and to the article's save status.
QCoro::Task<> drain(Key key)
{
    for (;;) {
        // Look the slot up anew after every suspension; the hash may have grown meanwhile.
        const Slot &slot = pending()[key];
        const Batch batch = *slot.running;
        const ArticleSaveQueue::StoreFn store = slot.store;
        std::optional<QString> reason;
        ArticleSaveQueue::Outcome outcome = ArticleSaveQueue::Outcome::Stored;
        try {
            outcome = co_await store(key.articleId, batch.text);
        } catch (const DbError &e) {
            reason = DbError::plainReason(e.sqliteCode());
            batch.promise->setException(std::current_exception());
        } catch (...) {
            reason = DbError::plainReason(0);
            batch.promise->setException(std::current_exception());
        }
        batch.promise->finish();

        auto it = pending().find(key);
        if (!reason && outcome == ArticleSaveQueue::Outcome::NoLiveRow) {
            it->failures = 0;
            if (!it->discardOnFailure)
                qCWarning(lcQueue).noquote()
                    << "a save of article" << key.articleId << "found no live row: nothing stored";
            it->discardOnFailure = false;
            ArticleSaveStatus::instance().clear(key.articleId);
        } else if (!reason) {
            it->failures = 0;
            it->discardOnFailure = false;
            ArticleSaveStatus::instance().setStored(key.articleId, key.part);
        } else if (!it->discardOnFailure) {
            ++it->failures;
            ArticleSaveStatus::instance().setFailed(key.articleId, key.part, *reason);
            if (!it->waiting) {
                // Kept until a save of this part is stored: tried again later, or at once with a newer text.
                it->running.reset();
                it->failedText = batch.text;
                scheduleRetry(key, *it);
                co_return;
            }
        }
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

// The last future of a slot of the article (of any article, when articleId is null) with a save running.
std::optional<QFuture<void>> runningFuture(const QString *articleId)
{
    for (auto it = pending().cbegin(); it != pending().cend(); ++it) {
        if ((!articleId || it.key().articleId == *articleId) && it->running)
            return lastFuture(*it);
    }
    return std::nullopt;
}

} // namespace

QCoro::Task<> ArticleSaveQueue::save(QString articleId, QString text, StoreFn store, ArticlePart part)
{
    // Everything up to the co_await runs at the call, so the order of calls is the order of the queue.
    const Key key{std::move(articleId), part};
    QFuture<void> future;
    auto it = pending().find(key);
    if (it == pending().end()) {
        Slot slot;
        slot.store = store;
        it = pending().insert(key, std::move(slot));
        future = startRunning(key, *it, std::move(text));
    } else if (!it->running) {
        // A text kept after a failure: the newer text takes its place and is tried at once.
        it->store = store;
        it->discardOnFailure = false;
        future = startRunning(key, *it, std::move(text));
    } else if (it->waiting) {
        // The replaced text goes now, not when this call completes (a moved-to QString hands its old value
        // to the source).
        it->waiting->text = std::exchange(text, QString());
        it->store = store;
        future = it->waiting->future;
    } else {
        it->waiting.emplace(std::move(text));
        it->store = store;
        it->discardOnFailure = false;
        future = it->waiting->future;
    }
    co_await future;
}

QCoro::Task<> ArticleSaveQueue::waitFor(QString articleId)
{
    while (const std::optional<QFuture<void>> future = runningFuture(&articleId))
        co_await awaitQuietly(*future);
}

QCoro::Task<> ArticleSaveQueue::flush()
{
    while (const std::optional<QFuture<void>> future = runningFuture(nullptr))
        co_await awaitQuietly(*future);
}

bool ArticleSaveQueue::isIdle()
{
    return pending().isEmpty();
}

QStringList ArticleSaveQueue::pendingArticles()
{
    QStringList ids;
    for (auto it = pending().cbegin(); it != pending().cend(); ++it)
        ids << it.key().articleId;
    ids.sort();
    ids.removeDuplicates();
    return ids;
}

bool ArticleSaveQueue::isIdle(const QString &articleId)
{
    return !pending().contains(Key{articleId, ArticlePart::Text})
        && !pending().contains(Key{articleId, ArticlePart::Title});
}

QString ArticleSaveQueue::unsavedText(const QString &articleId, ArticlePart part)
{
    const auto it = pending().constFind(Key{articleId, part});
    if (it == pending().cend() || !ArticleSaveStatus::instance().isUnsaved(articleId, part))
        return QString();
    if (it->waiting)
        return it->waiting->text;
    return it->running ? it->running->text : it->failedText;
}

QList<ArticleSaveQueue::Unstored> ArticleSaveQueue::unstoredTexts()
{
    QList<Unstored> texts;
    for (auto it = pending().cbegin(); it != pending().cend(); ++it) {
        if (it->discardOnFailure)
            continue;
        const QString &text = it->waiting ? it->waiting->text : it->running ? it->running->text : it->failedText;
        if (!text.isNull())
            texts << Unstored{it.key().articleId, it.key().part, text};
    }
    std::sort(texts.begin(), texts.end(), [](const Unstored &a, const Unstored &b) {
        return std::pair(a.articleId, int(a.part)) < std::pair(b.articleId, int(b.part));
    });
    return texts;
}

void ArticleSaveQueue::retryNow()
{
    QList<Key> keys;
    for (auto it = pending().cbegin(); it != pending().cend(); ++it) {
        if (!it->running && !it->failedText.isNull())
            keys << it.key();
    }
    for (const Key &key : keys) {
        Slot &slot = pending()[key];
        startRunning(key, slot, slot.failedText);
    }
}

void ArticleSaveQueue::discard(const QString &articleId)
{
    for (const ArticlePart part : {ArticlePart::Text, ArticlePart::Title}) {
        const auto it = pending().find(Key{articleId, part});
        if (it == pending().end())
            continue;
        if (!it->running) {
            pending().erase(it);
            continue;
        }
        it->discardOnFailure = true;
    }
    ArticleSaveStatus::instance().clear(articleId);
}

void ArticleSaveQueue::holdRetries(bool held)
{
    s_retriesHeld = held;
}

std::chrono::milliseconds ArticleSaveQueue::retryDelay(int failures)
{
    const int doublings = std::clamp(failures - 1, 0, 5);
    return std::min(std::chrono::milliseconds(1000 << doublings), std::chrono::milliseconds(30000));
}

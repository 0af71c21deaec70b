#pragma once

#include <chrono>

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

// What of an article a save writes; each part has a queue of its own.
enum class ArticlePart
{
    Text,
    Title,
};

// The text saves of each article, applied one at a time in the order issued. While a save of an article runs, at
// most one more waits; a newer text replaces the waiting one, so the text issued last is the text stored last,
// with its own counts, whatever order the word counts finish in. Lives on the GUI thread.
//
// A save that fails is not dropped: unless a newer text waits, the queue keeps the failed text and tries it again
// by itself (retryDelay), and at once when a newer text of the same part is issued, which takes its place. Until
// a save of the part is stored, ArticleSaveStatus counts the article as unsaved. Only discard lets a kept text go.
//
// A text whose article is gone or marked deleted when its save runs is stored nowhere the writer can reach: the
// queue never calls it stored (nothing is told) and lets it go, for whatever deleted the article took care of it.
class ArticleSaveQueue final
{
public:
    // What a store did with a text.
    enum class Outcome
    {
        Stored,
        // No live row took it: the article is not stored, or is marked deleted.
        NoLiveRow,
    };
    using StoreFn = QCoro::Task<Outcome> (*)(QString articleId, QString text);

    // The newest text of an article's part that the database has not stored: waiting, running or kept after a
    // failure.
    struct Unstored
    {
        QString articleId;
        ArticlePart part = ArticlePart::Text;
        QString text;
    };

    // Queues the text; completes once it, or a text issued after it, has been stored by store. A failed store
    // reaches every caller whose text it carried, and the queue goes on with the next text.
    static QCoro::Task<> save(QString articleId, QString text, StoreFn store, ArticlePart part = ArticlePart::Text);

    // Completes when every save of the article issued so far has been tried: stored, or failed and kept
    // (failures are not rethrown here).
    static QCoro::Task<> waitFor(QString articleId);
    // The same for every article, including saves issued while waiting.
    static QCoro::Task<> flush();

    // Nothing running, waiting or kept after a failure.
    static bool isIdle();
    // The articles with a save running, waiting or kept after a failure.
    static QStringList pendingArticles();
    static bool isIdle(const QString &articleId);

    // The text of the part kept after a failed save, null when the part has none (stored, or a save running).
    static QString unsavedText(const QString &articleId, ArticlePart part);
    // Every text not stored yet, failed or not, by article and part; not the ones the writer let go.
    static QList<Unstored> unstoredTexts();
    // Tries every kept text again now, without waiting for its turn.
    static void retryNow();
    // Lets the kept texts of the article go: the writer chose to close over them. A save still running is let
    // go as well when it fails.
    static void discard(const QString &articleId);

    // Tests hold the timed retries to decide themselves when a kept text is tried again (retryNow); a newer text
    // is still tried at once. A retry whose time came while held does not come again.
    static void holdRetries(bool held);

    // How long the queue waits before it tries a failed text again: 1 s after the first failure, twice as long
    // after each further one, at most 30 s.
    static std::chrono::milliseconds retryDelay(int failures);

private:
    ArticleSaveQueue() = delete;
};

#pragma once

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

// The text saves of each article, applied one at a time in the order issued. While a save of an article runs, at
// most one more waits; a newer text replaces the waiting one, so the text issued last is the text stored last,
// with its own counts, whatever order the word counts finish in. Lives on the GUI thread.
class ArticleSaveQueue final
{
public:
    using StoreFn = QCoro::Task<> (*)(QString articleId, QString text);

    // Queues the text; completes once it, or a text issued after it, has been stored by store. A failed store
    // reaches every caller whose text it carried, and the queue goes on with the next text.
    static QCoro::Task<> save(QString articleId, QString text, StoreFn store);

    // Completes when every save of the article issued so far has finished (failures are not rethrown here).
    static QCoro::Task<> waitFor(QString articleId);
    // The same for every article, including saves issued while waiting.
    static QCoro::Task<> flush();

    static bool isIdle();
    // The articles with a save running or waiting.
    static QStringList pendingArticles();
    static bool isIdle(const QString &articleId);

private:
    ArticleSaveQueue() = delete;
};

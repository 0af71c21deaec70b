#pragma once

#include <QObject>
#include <QPointer>

#include <qcoro/qcorotask.h>

#include "core/database/history/history.h"
#include "core/utils/observable.h"
#include "core/utils/reload_order.h"

class BookLogic;

// The saved versions of one chapter, newest first, for the open book. Reads them once when made and again only
// when a save or a sync has taken a new snapshot of this chapter, so typing costs nothing here. GUI thread.
class HistoryPageLogic final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HistoryPageLogic)

public:
    // Finds the open book's logic and starts the first load.
    explicit HistoryPageLogic(QString articleId, QObject *parent = nullptr);

    const QString &articleId() const { return m_articleId; }
    ObservableList<History> &versions() { return m_versions; }
    // The number shown for the row at the position: the newest of n versions is n, the oldest 1.
    int versionNumber(qsizetype position) const { return int(m_versions.size() - position); }

    QCoro::Task<> loadData();
    // Puts the text into the open chapter as one undoable step; nothing while no tab or another chapter is
    // current.
    void recovery(const QString &text);
    // Deletes one version and reads the list again.
    QCoro::Task<> remove(History version);

private:
    QPointer<BookLogic> m_bookLogic;
    QString m_articleId;
    ObservableList<History> m_versions;
    ReloadOrder m_order;
};

#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <qcoro/qcorotask.h>

#include "core/database/article/article.h"
#include "core/database/history/history.h"

// Earlier versions of each article's text. Snapshots never leave the device.
class HistoryHelper final
{
public:
    // No new snapshot while the newest is younger than this (unless forced).
    static constexpr qint64 snapshotInterval = 180'000;

    // May keep the stored article's current text as a snapshot: not while the newest snapshot is younger than
    // the interval (unless force), never when it holds the same text, never for a text of nothing but U+3000.
    // Only the newest 50 snapshots of the article remain. True when a snapshot was taken.
    static QCoro::Task<bool> checkAndInsert(bool force, Article article);
    // The same inside a database job. isStoredRow: the article is exactly the row as stored (read in the same
    // job), so its text is compared and copied inside the database, never passed through this program again.
    static bool checkAndInsertOn(
        QSqlDatabase &db, bool force, const Article &article, qint64 now, bool isStoredRow = false);

    // The article's live snapshots, newest first.
    static QCoro::Task<QList<History>> queryList(QString articleId);
    // The delete rule on one snapshot (they carry "add", so the row goes).
    static QCoro::Task<> remove(History history);

    // Removes the snapshots of one article by the delete rule, inside a database job.
    static void removeAllOn(QSqlDatabase &db, const QString &articleId, qint64 now);

private:
    HistoryHelper() = delete;
};

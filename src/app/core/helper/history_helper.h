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
    // The same inside a database job.
    static bool checkAndInsertOn(QSqlDatabase &db, bool force, const Article &article, qint64 now);
    // The rule of a forced snapshot of a stored text as an SQL condition on the tb_article row named article (for
    // a statement that reads the row anyway): the text is not blank and not the newest snapshot's text.
    static QString keepsStoredTextSql(const QString &article);
    // Whether the article has a live snapshot taken after a time (the statement's one ? placeholder), as an SQL
    // condition on the tb_article row named article: then the newest is younger than that.
    static QString hasYoungSnapshotSql(const QString &article);
    // Whether the article already holds as many snapshots (of any mark) as are kept, as an SQL condition on the
    // tb_article row named article: only then can one more exceed the limit.
    static QString holdsFullHistorySql(const QString &article);
    // Keeps the stored text of the article as a new snapshot, without asking: the caller has checked
    // keepsStoredTextSql in the same job. mayExceed false (holdsFullHistorySql was false in the same job) spares
    // the check against the limit.
    static void copyStoredTextOn(QSqlDatabase &db, const QString &articleId, qint64 now, bool mayExceed = true);

    // The article's live snapshots, newest first.
    static QCoro::Task<QList<History>> queryList(QString articleId);
    // The delete rule on one snapshot (they carry "add", so the row goes).
    static QCoro::Task<> remove(History history);

    // Removes the snapshots of one article by the delete rule, inside a database job.
    static void removeAllOn(QSqlDatabase &db, const QString &articleId, qint64 now);

private:
    HistoryHelper() = delete;
};

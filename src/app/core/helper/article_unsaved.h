#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include "core/database/article/article.h"

// What the writer typed of an article and the database has not stored: the text or name of a failed save that the
// save queue keeps (ArticleSaveQueue). What deletes such an article (a delete here, a sync answer that deletes it)
// puts this in the recycle bin in place of what is stored, so restoring gives back the writer's latest, and then
// lets the queue's copy go.
struct ArticleUnsaved
{
    QString name; // null when the name is stored
    QString text; // null when the text is stored

    using Map = QHash<QString, ArticleUnsaved>;

    // The stored row as the writer has it: the unsaved name and text in place of the stored ones, the text counted
    // anew. Pure; safe on any thread (it runs in the database job that deletes the row).
    Article appliedTo(Article row) const;

    // The unsaved parts of each of the articles that has any. GUI thread.
    static Map of(const QStringList &ids);
    // The same of every unsaved article.
    static Map all();
    // The unsaved articles among the live chapters and notes of the book, as their stored rows say.
    static QCoro::Task<QStringList> idsInBook(QString bookId);
    // The same among the live chapters of the volume.
    static QCoro::Task<QStringList> idsInVolume(QString volumeId);
    // Lets the queue's copies go: the rows they belonged to went to the recycle bin with them.
    static void letGo(const Map &unsaved);
};

#pragma once

#include <optional>

#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include "core/database/article/article.h"

// A stored article read without its text, and how that text stands to a new one. The texts are compared and the
// snapshot rule is asked inside the database, so a chapter of a million characters is never read into this
// program to decide a save. Database thread.
struct ArticleHead
{
    // Which snapshot rule is asked of the stored text.
    enum class Rule
    {
        // A sync answer replacing the text: the stored text is kept unless it is the new one, blank or the newest
        // snapshot's text.
        ForcedWhenChanged,
        // A save of the writer's text: besides, no snapshot of a deleted article nor while the newest snapshot is
        // younger than HistoryHelper::snapshotInterval, asked whether or not the text changes.
        Timed,
    };

    Article row; // the text left empty
    bool sameText = false;
    bool keepsText = false;   // the rule keeps the stored text as a snapshot
    bool fullHistory = false; // with keepsText: the article already holds as many snapshots as are kept

    // text as SqlUtils::textValue gives it; none when the id is not stored.
    static std::optional<ArticleHead> findOn(
        QSqlDatabase &db, const QString &id, const QVariant &text, Rule rule, qint64 now);
    // The stored row without its text, none when the id is not stored.
    static std::optional<Article> findRowOn(QSqlDatabase &db, const QString &id);
};

#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include "core/helper/article_save_queue.h"

// Which articles hold a text or title that the database has not stored because its save failed, and why. The save
// queue keeps it; tabs and catalogue rows follow it to mark such chapters. While an article is unsaved the writer
// sees a notice that names the cause and the chapter (UiBridge::showNotice) until a save of it is stored; then the
// notice goes and the writer is told once that it is saved. GUI thread; lives as long as the program.
class ArticleSaveStatus final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ArticleSaveStatus)

public:
    static ArticleSaveStatus &instance();

    bool isUnsaved(const QString &articleId) const { return m_reasons.contains(articleId); }
    bool isUnsaved(const QString &articleId, ArticlePart part) const;
    // The writer's reason of the article's last failed save ("磁盘空间不足"), empty while it is stored.
    QString reason(const QString &articleId) const;
    QStringList unsavedArticles() const;
    // The chapter's name as its notice last showed it, "" when none was read: nothing to wait for when the
    // database may not answer.
    QString knownName(const QString &articleId) const { return m_names.value(articleId); }

    void setFailed(const QString &articleId, ArticlePart part, const QString &reason);
    void setStored(const QString &articleId, ArticlePart part);
    // The writer let the article's unsaved texts go: no mark, no notice, nothing told.
    void clear(const QString &articleId);

    // What follows the name of an unsaved chapter on its tab and its catalogue row.
    static const QString unsavedMark;
    // The notice of an unsaved chapter and the word once it is stored. Both name the chapter by its shortName, so
    // that a long title leaves the reason in sight and the notice a line or two high.
    static QString noticeText(const QString &reason, const QString &chapterName);
    static QString storedText(const QString &chapterName);
    // The name as a notice gives it: at most shortNameLength UTF-16 units, the last of a longer one an ellipsis.
    static constexpr qsizetype shortNameLength = 20;
    static QString shortName(const QString &chapterName);
    // The chapters' names as a message lists them: each in quotes, joined by "、".
    static QString quotedNames(const QStringList &chapterNames);
    // The chapter's stored name, "本章" when even that cannot be read.
    static QCoro::Task<QString> chapterName(QString articleId);
    // The key of an article's notice.
    static QString noticeKey(const QString &articleId);

Q_SIGNALS:
    // The article became unsaved, or stored again, or was let go.
    void changed(const QString &articleId);
    // A save of the part was stored after its last one had failed (by the queue's retry or with a newer text).
    void partStored(const QString &articleId, ArticlePart part);

private:
    ArticleSaveStatus() = default;

    // Reads the chapter's name and shows (or, when stored meanwhile, leaves) its notice.
    QCoro::Task<> showNotice(QString articleId);
    QCoro::Task<> tellStored(QString articleId);

    // Article id -> part -> the reason of its last failure.
    QHash<QString, QHash<int, QString>> m_reasons;
    // Bumped at every change of an article, so a name read after a newer change shows nothing stale.
    QHash<QString, quint64> m_generation;
    QHash<QString, QString> m_names;
};

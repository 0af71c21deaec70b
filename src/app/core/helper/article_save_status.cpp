/*
 * Turns failed and later successful saves into the unsaved state of an article, its notice, its
 * signals and a closing toast. Calls that change an article's recorded failures bump its
 * generation number. The notice and the toast must first read the chapter's name, which suspends,
 * so each takes the number beforehand and stays silent if it has moved on. A failure, a success
 * and a discard can therefore follow each other quickly without an outdated message appearing.
 */
#include "core/helper/article_save_status.h"

#include <QLoggingCategory>
#include <QPointer>

#include "core/helper/article_helper.h"
#include "core/ui/ui_bridge.h"
#include "core/utils/string_utils.h"
#include "core/utils/task_utils.h"

namespace {

Q_LOGGING_CATEGORY(lcSaveStatus, "plumeo.save")

} // namespace

// A blank name counts as unreadable, but a usable one is returned untrimmed. A failed read is
// logged rather than thrown, so the notice still appears while the database is failing.
QCoro::Task<QString> ArticleSaveStatus::chapterName(QString articleId)
{
    try {
        const std::optional<Article> row = co_await ArticleHelper::queryWithoutText(articleId);
        if (row && !row->name.trimmed().isEmpty())
            co_return row->name;
    } catch (const std::exception &e) {
        qCWarning(lcSaveStatus) << "the name of an unsaved chapter could not be read:" << e.what();
    }
    co_return QStringLiteral("本章");
}

const QString ArticleSaveStatus::unsavedMark = QStringLiteral("（未保存）");

ArticleSaveStatus &ArticleSaveStatus::instance()
{
    static ArticleSaveStatus s_status;
    return s_status;
}

bool ArticleSaveStatus::isUnsaved(const QString &articleId, ArticlePart part) const
{
    const auto it = m_reasons.constFind(articleId);
    // An entry with no parts left does not stay in m_reasons: setStored erases it. The overload
    // without a part relies on this and tests only the key.
    return it != m_reasons.cend() && it->contains(int(part));
}

QString ArticleSaveStatus::reason(const QString &articleId) const
{
    const auto it = m_reasons.constFind(articleId);
    if (it == m_reasons.cend())
        return QString();
    // The text's reason before the title's: the two nearly always agree.
    return it->value(int(ArticlePart::Text), it->value(int(ArticlePart::Title)));
}

QStringList ArticleSaveStatus::unsavedArticles() const
{
    QStringList ids = m_reasons.keys();
    ids.sort();
    return ids;
}

void ArticleSaveStatus::setFailed(const QString &articleId, ArticlePart part, const QString &reason)
{
    // Both old values must be read before the insert, which would overwrite them.
    const QString before = this->reason(articleId);
    const bool wasUnsaved = isUnsaved(articleId);
    m_reasons[articleId].insert(int(part), reason);
    // Retries that fail for the same reason stay quiet. The comparison uses the article's
    // displayed reason, so a title failing after the text changes nothing visible.
    if (wasUnsaved && before == this->reason(articleId))
        return;
    ++m_generation[articleId];
    qCWarning(lcSaveStatus).noquote() << "article" << articleId << "is not saved:" << reason;
    if (!wasUnsaved)
        Q_EMIT changed(articleId);
    TaskUtils::fireAndForget(showNotice(articleId), QStringLiteral("notice of an unsaved chapter"));
}

void ArticleSaveStatus::setStored(const QString &articleId, ArticlePart part)
{
    const auto it = m_reasons.find(articleId);
    // Ordinary saves end here, since remove returns false for a part with no recorded failure.
    if (it == m_reasons.end() || !it->remove(int(part)))
        return;
    // The other part is still unsaved, so the notice is renewed, perhaps with that part's reason,
    // and changed is not emitted.
    if (!it->isEmpty()) {
        ++m_generation[articleId];
        TaskUtils::fireAndForget(showNotice(articleId), QStringLiteral("notice of an unsaved chapter"));
        Q_EMIT partStored(articleId, part);
        return;
    }
    // Erased before the signals, so that their receivers already find the article stored.
    m_reasons.erase(it);
    // The number outlives the erased reasons. Starting again from zero could match one that a
    // suspended showNotice still holds.
    ++m_generation[articleId];
    qCInfo(lcSaveStatus).noquote() << "article" << articleId << "is saved again";
    UiBridge::instance().hideNotice(noticeKey(articleId));
    Q_EMIT changed(articleId);
    Q_EMIT partStored(articleId, part);
    TaskUtils::fireAndForget(tellStored(articleId), QStringLiteral("word of a chapter saved again"));
}

void ArticleSaveStatus::clear(const QString &articleId)
{
    if (!m_reasons.remove(articleId))
        return;
    ++m_generation[articleId];
    UiBridge::instance().hideNotice(noticeKey(articleId));
    Q_EMIT changed(articleId);
}

QString ArticleSaveStatus::shortName(const QString &chapterName)
{
    if (chapterName.size() <= shortNameLength)
        return chapterName;
    // With a limit of 20, a name of 21 units is cut to at most 19, leaving room for the ellipsis.
    return StringUtils::leftWhole(chapterName, shortNameLength - 1) + QChar(0x2026);
}

QString ArticleSaveStatus::quotedNames(const QStringList &chapterNames)
{
    QStringList quoted;
    for (const QString &name : chapterNames)
        quoted << QStringLiteral("“%1”").arg(name);
    return quoted.join(QStringLiteral("、"));
}

QString ArticleSaveStatus::noticeText(const QString &reason, const QString &chapterName)
{
    // One arg call fills both places, so a "%2" inside the reason is not taken for a placeholder.
    return QStringLiteral("%1，“%2”尚未保存，稍后将自动重试").arg(reason, shortName(chapterName));
}

QString ArticleSaveStatus::storedText(const QString &chapterName)
{
    return QStringLiteral("“%1”已保存").arg(shortName(chapterName));
}

QString ArticleSaveStatus::noticeKey(const QString &articleId)
{
    return QStringLiteral("unsaved:") + articleId;
}

QCoro::Task<> ArticleSaveStatus::showNotice(QString articleId)
{
    const quint64 generation = m_generation.value(articleId);
    const QString name = co_await chapterName(articleId);
    // Kept even if the notice turns out stale, because knownName answers from it.
    m_names.insert(articleId, name);
    if (m_generation.value(articleId) != generation || !isUnsaved(articleId))
        co_return;
    // The reason is read after the wait, together with the check that the article is still
    // unsaved.
    UiBridge::instance().showNotice(noticeKey(articleId), noticeText(reason(articleId), name));
}

QCoro::Task<> ArticleSaveStatus::tellStored(QString articleId)
{
    const quint64 generation = m_generation.value(articleId);
    const QString name = co_await chapterName(articleId);
    // A new failure during the name read bumps the number and suppresses the toast.
    if (m_generation.value(articleId) == generation)
        UiBridge::toast(storedText(name));
}

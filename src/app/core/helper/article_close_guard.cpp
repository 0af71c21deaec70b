#include "core/helper/article_close_guard.h"

#include <algorithm>

#include <QLoggingCategory>
#include <QObject>

#include "core/helper/article_helper.h"
#include "core/helper/article_save_queue.h"
#include "core/helper/article_save_status.h"
#include "core/ui/ui_bridge.h"
#include "core/utils/file_utils.h"

namespace {

Q_LOGGING_CATEGORY(lcGuard, "plumeo.save")

QCoro::Task<> settle(QStringList articleIds)
{
    if (articleIds.isEmpty()) {
        co_await ArticleSaveQueue::flush();
        co_return;
    }
    for (const QString &id : articleIds)
        co_await ArticleSaveQueue::waitFor(id);
}

QStringList unsavedAmong(const QStringList &articleIds)
{
    QStringList unsaved = ArticleSaveStatus::instance().unsavedArticles();
    if (!articleIds.isEmpty())
        unsaved.erase(
            std::remove_if(unsaved.begin(), unsaved.end(), [&](const QString &id) { return !articleIds.contains(id); }),
            unsaved.end());
    return unsaved;
}

// What the writer has of the chapter and the database has not: the kept body, under the kept title when that
// failed too; the stored body where only the title failed.
QCoro::Task<QString> unsavedContent(QString articleId)
{
    const QString title = ArticleSaveQueue::unsavedText(articleId, ArticlePart::Title);
    QString body = ArticleSaveQueue::unsavedText(articleId, ArticlePart::Text);
    if (body.isNull()) {
        const std::optional<Article> stored = co_await ArticleHelper::queryById(articleId);
        body = stored ? stored->text : QString();
    }
    co_return title.isNull() ? body : title + QLatin1Char('\n') + body;
}

// Writes each chapter to a file the writer picks; with letGo, the ones written are let go. False when one was not
// written.
QCoro::Task<bool> saveToFiles(QStringList articleIds, bool letGo)
{
    for (const QString &id : articleIds) {
        const QString title = ArticleSaveQueue::unsavedText(id, ArticlePart::Title);
        const QString name = title.isNull() ? co_await ArticleSaveStatus::chapterName(id) : title;
        const QString content = co_await unsavedContent(id);
        const std::optional<QString> path = co_await FileUtils::saveTxtFileToPickDir(name, content);
        if (!path)
            co_return false;
        qCInfo(lcGuard).noquote() << "the unsaved text of article" << id << "went to a file of the writer's";
        if (letGo)
            ArticleSaveQueue::discard(id);
    }
    co_return true;
}

// The words of the question, as a close or a delete asks it.
struct Wording
{
    bool isDelete = false;
    QStringList answers;
    QString (*message)(const QStringList &names, const QString &reason) = nullptr;
};

QCoro::Task<bool> ask(QStringList articleIds, Wording wording)
{
    using Answer = ArticleCloseGuard::Answer;
    for (;;) {
        co_await settle(articleIds);
        const QStringList unsaved = unsavedAmong(articleIds);
        if (unsaved.isEmpty())
            co_return true;
        // The queue goes on trying by itself: once every text the question names is stored, the question goes and
        // the close (delete) goes on.
        const UiWithdrawal withdrawal;
        QObject watch;
        QObject::connect(&ArticleSaveStatus::instance(), &ArticleSaveStatus::changed, &watch, [unsaved, withdrawal] {
            if (unsavedAmong(unsaved).isEmpty())
                withdrawal.withdraw();
        });
        QStringList names;
        for (const QString &id : unsaved)
            names << co_await ArticleSaveStatus::chapterName(id);
        const QString reason = ArticleSaveStatus::instance().reason(unsaved.constFirst());
        const int answer = co_await UiBridge::instance().choose(
            ArticleCloseGuard::questionTitle, wording.message(names, reason), wording.answers, withdrawal);
        if (answer == UiBridge::withdrawn)
            continue;
        switch (Answer(answer)) {
        case Answer::Retry: {
            const auto loading = UiBridge::instance().showLoading(ArticleCloseGuard::retrying, false);
            ArticleSaveQueue::retryNow();
            co_await settle(unsaved);
            break;
        }
        case Answer::SaveToFile:
            // The deleted chapter's bin row takes the kept text as well; the delete lets it go after.
            if (co_await saveToFiles(unsaved, !wording.isDelete) && wording.isDelete)
                co_return true;
            break;
        case Answer::Discard:
            qCWarning(lcGuard).noquote() << (wording.isDelete ? "deleting" : "closing")
                                         << "over unsaved articles, as the writer chose:" << unsaved.join(u", ");
            for (const QString &id : unsaved)
                ArticleSaveQueue::discard(id);
            break;
        default:
            co_return false;
        }
    }
}

} // namespace

const QString ArticleCloseGuard::questionTitle = QStringLiteral("章节尚未保存");
const QStringList ArticleCloseGuard::answers{
    QStringLiteral("再试一次"), QStringLiteral("另存为文本文件"), QStringLiteral("不保存，丢弃这些文字")};
const QStringList ArticleCloseGuard::deleteAnswers{
    QStringLiteral("再试一次"), QStringLiteral("另存为文本文件"), QStringLiteral("仍然删除，丢弃这些文字")};
const QString ArticleCloseGuard::retrying = QStringLiteral("正在重新保存……");

QString ArticleCloseGuard::questionMessage(const QStringList &names, const QString &reason)
{
    return QStringLiteral(
        "%1的最新文字尚未保存（%2）。\n可以再试一次，或把它另存为文本文件；直接关闭会丢失这些尚未保存的文字。")
        .arg(ArticleSaveStatus::quotedNames(names), reason);
}

QString ArticleCloseGuard::deleteQuestionMessage(const QStringList &names, const QString &reason)
{
    return QStringLiteral("%1的最新文字尚未保存（%2）。\n可以再试一次，或把它另存为文本文件；直接删除会丢失这些尚未"
                          "保存的文字，回收站里只留下上次保存的内容。")
        .arg(ArticleSaveStatus::quotedNames(names), reason);
}

QCoro::Task<bool> ArticleCloseGuard::mayClose(QStringList articleIds)
{
    co_return co_await ask(std::move(articleIds), Wording{false, answers, &questionMessage});
}

QCoro::Task<bool> ArticleCloseGuard::mayDelete(QStringList articleIds)
{
    if (articleIds.isEmpty())
        co_return true;
    co_return co_await ask(std::move(articleIds), Wording{true, deleteAnswers, &deleteQuestionMessage});
}

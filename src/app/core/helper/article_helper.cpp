#include "core/helper/article_helper.h"

#include "core/database/app_db.h"
#include "core/database/article/article_dao.h"
#include "core/event/event_bus_utils.h"
#include "core/helper/article_close_guard.h"
#include "core/helper/article_head.h"
#include "core/helper/article_save_queue.h"
#include "core/helper/article_trash.h"
#include "core/helper/article_unsaved.h"
#include "core/helper/helper_support.h"
#include "core/helper/history_helper.h"
#include "core/helper/recycle_helper.h"
#include "core/helper/row_sql.h"
#include "core/helper/stat_helper.h"
#include "core/sync/sync_utils.h"
#include "core/utils/id_utils.h"
#include "core/utils/memory_utils.h"
#include "core/utils/string_utils.h"
#include "core/utils/task_utils.h"
#include "core/utils/time_utils.h"

namespace {

void copyFields(const Article &from, Article &to, ArticleFields fields)
{
    if (fields & ArticleField::Name)
        to.name = from.name;
    if (fields & ArticleField::Type)
        to.type = from.type;
    if (fields & ArticleField::Brief)
        to.brief = from.brief;
    if (fields & ArticleField::BookId)
        to.bookId = from.bookId;
    if (fields & ArticleField::VolumeId)
        to.volumeId = from.volumeId;
    if (fields & ArticleField::Seq)
        to.seq = from.seq;
}

// Announces a saved change of one article.
void announceUpdate(const RowSql::Patched<Article> &patched, bool fireEvent)
{
    if (!patched.changed())
        return;
    if (fireEvent)
        EventBusUtils::fire(EventArticleUpdate{*patched.after});
    SyncUtils::modifySync(false);
}

struct TextSave
{
    std::optional<Article> after; // the row as stored, with the saved text; none when the id is not stored
    bool changed = false;
    bool live = false; // the row is not marked deleted (a deleted one takes the text and stays deleted)
};

// The texts saved last with their bytes and counts, for the next save of the same article to start from; only for
// the last two articles saved, as the text of a long chapter takes megabytes. Kept whether or not the save that
// made them was stored: each is the whole-text work of its own text. GUI thread only.
struct SavedText
{
    QString articleId;
    EncodedText encoded;
};

QList<SavedText> &lastSaved()
{
    static QList<SavedText> s_saved;
    return s_saved;
}

EncodedText lastSavedOf(const QString &articleId)
{
    for (const SavedText &saved : lastSaved()) {
        if (saved.articleId == articleId)
            return saved.encoded;
    }
    return EncodedText();
}

void keepSaved(const QString &articleId, const EncodedText &encoded)
{
    QList<SavedText> &saved = lastSaved();
    saved.removeIf([&](const SavedText &kept) { return kept.articleId == articleId; });
    saved.prepend(SavedText{articleId, encoded});
    constexpr qsizetype kept = 2;
    if (saved.size() > kept)
        saved.resize(kept);
}

// One text save, run by the save queue strictly after the previous save of the same article. The bytes and the
// counts come first, made from the article's previous save by what changed; the snapshot of the replaced text, the
// row and today's statistics are then written in one transaction, so the statistics change is taken against the
// row exactly as the previous save left it. The stored text is compared, kept as a snapshot and replaced inside the
// database: nothing of it is read back, and the new text is bound as UTF-8, as the database stores it.
QCoro::Task<ArticleSaveQueue::Outcome> storeText(QString articleId, QString text)
{
    const EncodedText encoded = co_await HelperSupport::encodeText(lastSavedOf(articleId), text);
    keepSaved(articleId, encoded);
    const qint64 now = TimeUtils::now();
    const qint64 today = TimeUtils::dayStart(now);
    TextSave save = co_await AppDb::run([articleId, encoded, now, today](QSqlDatabase &db) {
        return SqlUtils::inTransaction(db, [&] {
            TextSave result;
            const QVariant bound = SqlUtils::textValue(db, encoded.text, encoded.utf8);
            const std::optional<ArticleHead> stored
                = ArticleHead::findOn(db, articleId, bound, ArticleHead::Rule::Timed, now);
            if (!stored)
                return result;
            result.live = !stored->row.isDeleted();
            if (stored->keepsText)
                HistoryHelper::copyStoredTextOn(db, articleId, now, stored->fullHistory);
            const Article &before = stored->row;
            Article after = before;
            after.wordsNumText = encoded.counts.wordsNumText();
            after.wordsNumAll = encoded.counts.wordsNumAll();
            result.changed = !stored->sameText || !(after == before);
            if (result.changed) {
                RowSql::markChanged(after, now);
                RowSql::writeChanged(
                    db, before, after, RowSql::UnreadText<Article>{&Article::text, !stored->sameText, bound});
            }
            if (after.isChapter()) {
                StatHelper::updateTodayOn(
                    db, after.wordsNumText - before.wordsNumText, after.wordsNumAll - before.wordsNumAll, today, now);
            }
            result.after = std::move(after);
            return result;
        });
    });
    MemoryUtils::afterSave(text.size());
    const ArticleSaveQueue::Outcome outcome
        = save.live ? ArticleSaveQueue::Outcome::Stored : ArticleSaveQueue::Outcome::NoLiveRow;
    if (!save.after || !save.changed)
        co_return outcome;
    save.after->text = std::move(text);
    EventBusUtils::fire(EventArticleUpdate{*save.after});
    SyncUtils::modifySync(false);
    co_return outcome;
}

QCoro::Task<RowSql::Patched<Article>> patchName(QString articleId, QString name)
{
    const qint64 now = TimeUtils::now();
    const RowSql::Patched<Article> patched = co_await AppDb::run([articleId, name, now](QSqlDatabase &db) {
        return RowSql::patch<Article>(db, articleId, now, [&](Article &stored) { stored.name = name; });
    });
    announceUpdate(patched, true);
    co_return patched;
}

// A rename through the title's queue.
QCoro::Task<ArticleSaveQueue::Outcome> storeTitle(QString articleId, QString name)
{
    const RowSql::Patched<Article> patched = co_await patchName(std::move(articleId), std::move(name));
    co_return patched.before && !patched.before->isDeleted() ? ArticleSaveQueue::Outcome::Stored
                                                             : ArticleSaveQueue::Outcome::NoLiveRow;
}

} // namespace

const QString ArticleHelper::newArticleText = QStringLiteral("\u3000\u3000");

Article ArticleHelper::insertOn(QSqlDatabase &db, const QString &type, const QString &name, const QString &bookId,
    const QString &volumeId, qint64 now)
{
    Article article;
    RowSql::stampNew(article, IdUtils::createUUID(), now);
    article.name = name;
    article.type = type;
    article.bookId = bookId;
    article.volumeId = volumeId;
    article.text = newArticleText;
    article.seq = RowSql::maxSeq<Article>(db) + 1;
    RowSql::insert(db, article);
    return article;
}

QCoro::Task<std::optional<Article>> ArticleHelper::insert(
    QString type, QString name, QString bookId, QString volumeId, bool fireEvent)
{
    const qint64 now = TimeUtils::now();
    const std::optional<Article> article = co_await AppDb::run([type, name, bookId, volumeId, now](QSqlDatabase &db) {
        const Article inserted = insertOn(db, type, name, bookId, volumeId, now);
        return RowSql::find<Article>(db, inserted.id);
    });
    if (article && fireEvent)
        EventBusUtils::fire(EventArticleAdd{*article});
    co_return article;
}

QCoro::Task<std::optional<Article>> ArticleHelper::update(Article article, bool fireEvent, ArticleFields fields)
{
    const qint64 now = TimeUtils::now();
    const RowSql::Patched<Article> patched = co_await AppDb::run([article, fields, now](QSqlDatabase &db) {
        return RowSql::patch<Article>(
            db, article.id, now, [&](Article &stored) { copyFields(article, stored, fields); });
    });
    announceUpdate(patched, fireEvent);
    co_return patched.after;
}

QCoro::Task<> ArticleHelper::updateText(QString articleId, QString text)
{
    co_await ArticleSaveQueue::save(std::move(articleId), std::move(text), &storeText);
}

QCoro::Task<> ArticleHelper::waitForSaves(QString articleId)
{
    co_await ArticleSaveQueue::waitFor(std::move(articleId));
}

QCoro::Task<> ArticleHelper::flushPendingSaves()
{
    co_await ArticleSaveQueue::flush();
}

QCoro::Task<> ArticleHelper::saveTitle(QString articleId, QString name)
{
    co_await ArticleSaveQueue::save(std::move(articleId), std::move(name), &storeTitle, ArticlePart::Title);
}

QCoro::Task<> ArticleHelper::updateTitle(QString articleId, QString name)
{
    co_await patchName(std::move(articleId), std::move(name));
}

QCoro::Task<std::optional<Article>> ArticleHelper::moveToVolume(Article article, QString volumeId, bool isFirst)
{
    const qint64 now = TimeUtils::now();
    const RowSql::Patched<Article> patched
        = co_await AppDb::run([id = article.id, volumeId, isFirst, now](QSqlDatabase &db) {
              return SqlUtils::inTransaction(db, [&] {
                  const qint64 seq = isFirst ? RowSql::minSeq<Article>(db) - 1 : RowSql::maxSeq<Article>(db) + 1;
                  return RowSql::patch<Article>(db, id, now, [&](Article &stored) {
                      stored.volumeId = volumeId;
                      stored.seq = seq;
                  });
              });
          });
    if (!patched.before)
        co_return std::nullopt;
    announceUpdate(patched, false);
    EventBusUtils::fire(EventMoveToVolume{*patched.after});
    SyncUtils::modifySync(true);
    co_return patched.after;
}

QCoro::Task<QList<Article>> ArticleHelper::sort(QList<Article> articles)
{
    QStringList ids;
    for (qsizetype i = 0; i < articles.size(); ++i) {
        articles[i].seq = i;
        ids << articles.at(i).id;
    }
    const qint64 now = TimeUtils::now();
    const int changed = co_await AppDb::run([ids, now](QSqlDatabase &db) {
        return SqlUtils::inTransaction(db, [&] { return RowSql::writePositions<Article>(db, ids, now); });
    });
    if (changed > 0)
        SyncUtils::modifySync(false);
    if (!articles.isEmpty())
        EventBusUtils::fire(EventArticleSort{articles.first().bookId, articles.first().type});
    co_return articles;
}

QCoro::Task<bool> ArticleHelper::remove(Article article, bool fireEvent)
{
    // The bin keeps the text the writer saw last: stored once its running saves end (the guard waits for them), or
    // still kept after a failed save.
    if (!co_await ArticleCloseGuard::mayDelete({article.id}))
        co_return false;
    const ArticleUnsaved::Map unsaved = ArticleUnsaved::of({article.id});
    const qint64 now = TimeUtils::now();
    const std::optional<Article> binned = co_await AppDb::run([id = article.id, unsaved, now](QSqlDatabase &db) {
        return SqlUtils::inTransaction(db, [&] { return ArticleTrash::binArticle(db, id, now, unsaved); });
    });
    if (!binned)
        co_return false;
    ArticleUnsaved::letGo(unsaved);
    TaskUtils::fireAndForget(StatHelper::updateToday(0, 0), QStringLiteral("statistics after a deletion"));
    if (fireEvent) {
        EventBusUtils::fire(EventArticleDelete{*binned});
        RecycleHelper::refreshPage();
    }
    co_return true;
}

QCoro::Task<bool> ArticleHelper::replaceWithBook(QString bookId, QString from, QString to)
{
    // Whole characters only: half a pair would match inside a character and leave its other half alone.
    from = StringUtils::wellFormed(from);
    to = StringUtils::wellFormed(to);
    if (from.isEmpty())
        co_return false;
    // Replace in what the writer typed last, not in a text that a waiting save is about to overwrite: stored by
    // now, or kept after a failed save, whose place the replaced text takes in the save queue.
    co_await ArticleSaveQueue::flush();
    const QList<Article> articles = co_await AppDb::articleDao().queryArticlesNoOrder(bookId);
    for (const Article &listed : articles) {
        Article article = listed;
        const QString keptName = ArticleSaveQueue::unsavedText(article.id, ArticlePart::Title);
        if (!keptName.isNull()) {
            if (keptName.contains(from))
                co_await saveTitle(article.id, QString(keptName).replace(from, to));
        } else if (article.name.contains(from)) {
            co_await updateTitle(article.id, QString(article.name).replace(from, to));
            if (const std::optional<Article> reread = co_await queryById(article.id))
                article = *reread;
        }
        const QString keptText = ArticleSaveQueue::unsavedText(article.id, ArticlePart::Text);
        const QString &text = keptText.isNull() ? article.text : keptText;
        if (text.contains(from))
            co_await updateText(article.id, QString(text).replace(from, to));
    }
    co_return true;
}

QCoro::Task<std::optional<Article>> ArticleHelper::queryById(QString id)
{
    co_return co_await AppDb::articleDao().query(id);
}

QCoro::Task<std::optional<Article>> ArticleHelper::queryWithoutText(QString id)
{
    co_return co_await AppDb::run([id](QSqlDatabase &db) { return ArticleHead::findRowOn(db, id); });
}

QCoro::Task<QList<SimpleArticle>> ArticleHelper::querySimpleArticles(QString type, QString bookId, QString volumeId)
{
    co_return co_await AppDb::articleDao().querySimpleArticles(type, bookId, volumeId);
}

QCoro::Task<QList<Article>> ArticleHelper::queryArticles(QString type, QString bookId, QString volumeId)
{
    co_return co_await AppDb::articleDao().queryArticles(type, bookId, volumeId);
}

QCoro::Task<QList<Article>> ArticleHelper::searchKey(std::optional<QString> bookId, QString key, QString type)
{
    co_return co_await AppDb::articleDao().searchKey(bookId, key, type);
}

QString ArticleHelper::getTypeStr(const QString &type)
{
    if (type == ArticleType::chapter)
        return QStringLiteral("章节");
    if (type == ArticleType::relate)
        return QStringLiteral("相关");
    if (type == ArticleType::note)
        return QStringLiteral("笔记");
    return QString();
}

QString ArticleHelper::queryArticleInfo(const Article &article)
{
    return getTypeStr(article.type) + QStringLiteral("名：") + article.name + QStringLiteral("\n总字数：")
        + QString::number(article.getWordsNumBySetting(HelperSupport::isOnlyTextMode()))
        + QStringLiteral("字\n创建时间：") + TimeUtils::msToStr(article.createTime) + QStringLiteral("\n修改时间：")
        + TimeUtils::msToStr(article.updateTime);
}

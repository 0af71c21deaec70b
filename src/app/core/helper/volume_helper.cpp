/*
 * Stores, edits, sorts, deletes and looks up volumes. Each writing method runs its reads and
 * writes in one database job, waits for it, and only then fires an event, so listeners see stored
 * data. Removal has the strictest order: pending saves are flushed, the writer is asked about
 * unsaved texts, one transaction moves the chapters and the volume, and only then are the texts
 * let go and the statistics and bin page refreshed.
 */
#include "core/helper/volume_helper.h"

#include "core/database/app_db.h"
#include "core/database/article/article_dao.h"
#include "core/database/book/book.h"
#include "core/database/volume/volume_dao.h"
#include "core/event/event_bus_utils.h"
#include "core/helper/article_close_guard.h"
#include "core/helper/article_save_queue.h"
#include "core/helper/article_trash.h"
#include "core/helper/article_unsaved.h"
#include "core/helper/helper_support.h"
#include "core/helper/recycle_helper.h"
#include "core/helper/row_sql.h"
#include "core/helper/stat_helper.h"
#include "core/utils/id_utils.h"
#include "core/utils/task_utils.h"
#include "core/utils/time_utils.h"

QCoro::Task<std::optional<Volume>> VolumeHelper::insert(QString name, QString bookId, bool fireEvent)
{
    const qint64 now = TimeUtils::now();
    const std::optional<Volume> volume = co_await AppDb::run([name, bookId, now](QSqlDatabase &db) {
        Volume row;
        RowSql::stampNew(row, IdUtils::createUUID(), now);
        row.name = name;
        row.bookId = bookId;
        // The maximum covers every book and deleted rows too, so numbers within one book may have
        // gaps: with 7 as the largest anywhere the new volume gets 8, and in an empty table 1.
        // Reading and inserting in one job keeps another job from taking the same number in
        // between.
        row.seq = RowSql::maxSeq<Volume>(db) + 1;
        RowSql::insert(db, row);
        return RowSql::find<Volume>(db, row.id);
    });
    if (volume && fireEvent)
        EventBusUtils::fire(EventVolumeAdd{*volume});
    co_return volume;
}

QCoro::Task<std::optional<Volume>> VolumeHelper::update(Volume volume, bool fireEvent, VolumeFields fields)
{
    const qint64 now = TimeUtils::now();
    const RowSql::Patched<Volume> patched = co_await AppDb::run([volume, fields, now](QSqlDatabase &db) {
        return RowSql::patch<Volume>(db, volume.id, now, [&](Volume &stored) {
            // Only flagged fields are taken from the caller's copy, so a rename from a list loaded
            // earlier does not undo a sort made since.
            if (fields & VolumeField::Name)
                stored.name = volume.name;
            if (fields & VolumeField::BookId)
                stored.bookId = volume.bookId;
            if (fields & VolumeField::Seq)
                stored.seq = volume.seq;
        });
    });
    // after is also filled when no field differed, so the event fires then too; it is empty only
    // for an id that is not stored.
    if (patched.after && fireEvent)
        EventBusUtils::fire(EventVolumeUpdate{*patched.after});
    co_return patched.after;
}

QCoro::Task<bool> VolumeHelper::remove(Volume volume, bool fireEvent)
{
    // Must come first: a save still queued would otherwise miss the table, and the bin would
    // receive the older text.
    co_await ArticleSaveQueue::flush();
    if (!co_await ArticleCloseGuard::mayDelete(co_await ArticleUnsaved::idsInVolume(volume.id)))
        co_return false;
    // The ids are queried again because the volume's chapters can change while the question above
    // is open.
    const ArticleUnsaved::Map unsaved = ArticleUnsaved::of(co_await ArticleUnsaved::idsInVolume(volume.id));
    const qint64 now = TimeUtils::now();
    const ArticleTrash::VolumeRemoval removal = co_await AppDb::run([id = volume.id, unsaved, now](QSqlDatabase &db) {
        return SqlUtils::inTransaction(db, [&] {
            const std::optional<Volume> stored = RowSql::find<Volume>(db, id);
            // The book is found through the stored row, since update can move a volume and leave
            // the caller's copy behind. The name is empty when the volume or book is not found.
            const std::optional<Book> book = stored ? RowSql::find<Book>(db, stored->bookId) : std::nullopt;
            return ArticleTrash::removeVolume(db, id, book ? book->name : QString(), now, unsaved);
        });
    });
    if (!removal.volume)
        co_return false;
    // Let go only once the deletion is committed; if the job throws, this line is not reached and
    // the texts are still held.
    ArticleUnsaved::letGo(unsaved);
    // Zero deltas refresh the day's totals without adding input. The call is not awaited, so the
    // deletion does not wait for the statistics.
    if (removal.binnedArticles > 0)
        TaskUtils::fireAndForget(StatHelper::updateToday(0, 0), QStringLiteral("statistics after a deletion"));
    if (fireEvent) {
        EventBusUtils::fire(EventVolumeDelete{removal.volume->bookId});
        RecycleHelper::refreshPage();
    }
    co_return true;
}

QCoro::Task<QList<Volume>> VolumeHelper::sort(QList<Volume> volumes)
{
    QStringList ids;
    for (qsizetype i = 0; i < volumes.size(); ++i) {
        // Numbers the returned copies as well, so the caller need not read them again. A list C,
        // A, B gives C 0, A 1 and B 2.
        volumes[i].seq = i;
        ids << volumes.at(i).id;
    }
    const qint64 now = TimeUtils::now();
    co_await AppDb::run([ids, now](QSqlDatabase &db) {
        // The transaction keeps a failure from leaving the volumes half renumbered.
        return SqlUtils::inTransaction(db, [&] { return RowSql::writePositions<Volume>(db, ids, now); });
    });
    EventBusUtils::fire(EventVolumeSort{});
    co_return volumes;
}

QCoro::Task<std::optional<Volume>> VolumeHelper::queryById(QString id)
{
    co_return co_await AppDb::volumeDao().query(id);
}

QCoro::Task<QList<Volume>> VolumeHelper::queryListByBookId(QString bookId)
{
    co_return co_await AppDb::volumeDao().queryListByBookId(bookId);
}

QCoro::Task<QList<Volume>> VolumeHelper::searchKey(std::optional<QString> bookId, QString key)
{
    co_return co_await AppDb::volumeDao().searchKey(bookId, key);
}

QCoro::Task<QString> VolumeHelper::queryVolumeInfo(Volume volume)
{
    const QList<SimpleArticle> chapters
        = co_await AppDb::articleDao().querySimpleArticles(ArticleType::chapter, volume.bookId, volume.id);
    const qint64 words
        = co_await AppDb::articleDao().queryWordsOfVolume(volume.bookId, volume.id, HelperSupport::isOnlyTextMode());
    // Name and times come from the volume passed in, while the chapter count and words have just
    // been queried.
    co_return QStringLiteral("分卷名：") + volume.name + QStringLiteral("\n章节数：") + QString::number(chapters.size())
        + QStringLiteral("章\n总字数：") + QString::number(words) + QStringLiteral("字\n创建时间：")
        + TimeUtils::msToStr(volume.createTime) + QStringLiteral("\n修改时间：")
        + TimeUtils::msToStr(volume.updateTime);
}

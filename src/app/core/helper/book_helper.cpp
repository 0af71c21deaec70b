/*
 * Turns operations on books into database jobs and queries, then tells the rest of the program
 * what changed. A write takes the current time, captures its input by value and passes a function
 * to AppDb::run, which supplies the connection; the code after co_await goes on with the result.
 * Events and sync requests come after that point, so a receiver that reads the book again finds
 * the new row. Reads go through the DAOs, and counters are filled separately by queryInfo, since a
 * plain list does not need them.
 */
#include "core/helper/book_helper.h"

#include <QDir>
#include <QSet>

#include "core/database/app_db.h"
#include "core/database/article/article_dao.h"
#include "core/database/book/book_dao.h"
#include "core/database/group/group_dao.h"
#include "core/database/volume/volume_dao.h"
#include "core/event/event_bus_utils.h"
#include "core/helper/article_close_guard.h"
#include "core/helper/article_helper.h"
#include "core/helper/article_save_queue.h"
#include "core/helper/article_trash.h"
#include "core/helper/article_unsaved.h"
#include "core/helper/helper_support.h"
#include "core/helper/recycle_helper.h"
#include "core/helper/row_sql.h"
#include "core/helper/stat_helper.h"
#include "core/sync/sync_utils.h"
#include "core/utils/file_utils.h"
#include "core/utils/id_utils.h"
#include "core/utils/path_utils.h"
#include "core/utils/task_utils.h"
#include "core/utils/time_utils.h"

namespace {

// Copies just the flagged fields, so an older copy of a book cannot overwrite a column its caller
// did not name. With Name | Brief, the author, flag, cover, seq and group of the target stay as
// they were.
void copyFields(const Book &from, Book &to, BookFields fields)
{
    if (fields & BookField::Name)
        to.name = from.name;
    if (fields & BookField::Author)
        to.author = from.author;
    if (fields & BookField::Flag)
        to.flag = from.flag;
    if (fields & BookField::Cover)
        to.cover = from.cover;
    if (fields & BookField::Brief)
        to.brief = from.brief;
    if (fields & BookField::Seq)
        to.seq = from.seq;
    if (fields & BookField::GroupId)
        to.groupId = from.groupId;
}

} // namespace

const QStringList BookHelper::defaultRelateNames{
    QStringLiteral("作品设定"), QStringLiteral("作品大纲"), QStringLiteral("角色设定"), QStringLiteral("灵感记录")};

// The parameters are taken by value because the coroutine outlives the caller's expression: a
// reference to a temporary would dangle after the first suspension.
QCoro::Task<std::optional<Book>> BookHelper::insert(
    QString name, QString author, QString flag, QString cover, bool fireEvent, bool addRelate)
{
    // One time for the whole operation: the book and its related notes are stamped with the same
    // value.
    const qint64 now = TimeUtils::now();
    const std::optional<Book> book = co_await AppDb::run([name, author, flag, cover, addRelate, now](QSqlDatabase &db) {
        return SqlUtils::inTransaction(db, [&] {
            Book row;
            RowSql::stampNew(row, IdUtils::createUUID(), now);
            row.name = name;
            row.author = author;
            row.flag = flag;
            row.cover = cover;
            // Read in the transaction that also inserts the row, so the position fits the table as
            // it is then. With a largest seq of 7 the new book gets 8.
            row.seq = RowSql::maxSeq<Book>(db) + 1;
            RowSql::insert(db, row);
            if (addRelate) {
                for (const QString &relate : defaultRelateNames)
                    ArticleHelper::insertOn(db, ArticleType::relate, relate, row.id, QString(), now);
            }
            // Reading the row back returns what the table holds rather than the copy filled in
            // above; an empty result also suppresses the event.
            return RowSql::find<Book>(db, row.id);
        });
    });
    if (book && fireEvent)
        EventBusUtils::fire(EventBookAdd{});
    co_return book;
}

QCoro::Task<std::optional<Book>> BookHelper::update(Book book, bool fireEvent, BookFields fields)
{
    const qint64 now = TimeUtils::now();
    const RowSql::Patched<Book> patched = co_await AppDb::run([book, fields, now](QSqlDatabase &db) {
        // The function receives the row as stored at this moment. Fields outside the given set
        // therefore keep changes made after the caller read its copy.
        return RowSql::patch<Book>(db, book.id, now, [&](Book &stored) { copyFields(book, stored, fields); });
    });
    if (patched.after && fireEvent)
        EventBusUtils::fire(EventBookUpdate{patched.after->id});
    co_return patched.after;
}

// The order of steps matters: pending saves first, then the question about unsaved texts, then the
// delete in one transaction, and last everything that presumes the book is gone. The refusal
// returns before any of the deleting steps.
QCoro::Task<bool> BookHelper::remove(Book book)
{
    // The bin keeps the texts the writer saw last: stored by now, or still kept after a failed save.
    co_await ArticleSaveQueue::flush();
    if (!co_await ArticleCloseGuard::mayDelete(co_await ArticleUnsaved::idsInBook(book.id)))
        co_return false;
    // The ids are queried anew, because the set may have changed while the answer of mayDelete was
    // awaited. The texts are collected before the job, which gets its own copy of the map.
    const ArticleUnsaved::Map unsaved = ArticleUnsaved::of(co_await ArticleUnsaved::idsInBook(book.id));
    const qint64 now = TimeUtils::now();
    const ArticleTrash::BookRemoval removal = co_await AppDb::run([id = book.id, unsaved, now](QSqlDatabase &db) {
        return SqlUtils::inTransaction(db, [&] { return ArticleTrash::removeBook(db, id, now, unsaved); });
    });
    // Must stay behind the awaited delete: until that has finished, these may be the last copies
    // of texts whose save failed.
    ArticleUnsaved::letGo(unsaved);
    // Only once the book is gone: a delete that failed leaves it with its phrases.
    HelperSupport::clearQuickWords(book.id);
    // Not awaited, so the caller need not wait for the statistics; skipped when no article went
    // into the bin.
    if (removal.binnedArticles > 0)
        TaskUtils::fireAndForget(StatHelper::updateToday(0, 0), QStringLiteral("statistics after a deletion"));
    EventBusUtils::fire(EventBookDelete{});
    RecycleHelper::refreshPage();
    co_return true;
}

QString BookHelper::copyCover(const QString &path)
{
    if (!PathUtils::isLocalFile(path))
        return path;
    // A fresh id as the name keeps a copy from replacing a cover that another book uses, even when
    // the same picture is picked twice.
    const QString target
        = QDir(PathUtils::appDir()).filePath(QStringLiteral("cover/") + IdUtils::createUUID() + QStringLiteral(".jpg"));
    return FileUtils::copy(path, target);
}

QCoro::Task<std::optional<Book>> BookHelper::moveToGroup(Book book, QString groupId)
{
    const qint64 now = TimeUtils::now();
    const RowSql::Patched<Book> patched = co_await AppDb::run([id = book.id, groupId, now](QSqlDatabase &db) {
        return SqlUtils::inTransaction(db, [&] {
            // The maximum is taken over all books, not just those of the group, so the moved book
            // sorts behind every member. If the group holds seq 3 and 9 and the table's largest is
            // 12, the book gets 13 and the group reads 3, 9, 13.
            const qint64 seq = RowSql::maxSeq<Book>(db) + 1;
            return RowSql::patch<Book>(db, id, now, [&](Book &stored) {
                stored.groupId = groupId;
                stored.seq = seq;
            });
        });
    });
    if (patched.after)
        EventBusUtils::fire(EventBookUpdate{patched.after->id});
    SyncUtils::modifySync(true);
    co_return patched.after;
}

QCoro::Task<QList<Book>> BookHelper::sort(QList<Book> books)
{
    QStringList ids;
    // The list index becomes the position: books given as A, C, B get 0, 1 and 2. The returned
    // copies carry these numbers, while the job needs only the ids in the same order.
    for (qsizetype i = 0; i < books.size(); ++i) {
        books[i].seq = i;
        ids << books.at(i).id;
    }
    const qint64 now = TimeUtils::now();
    co_await AppDb::run([ids, now](QSqlDatabase &db) {
        return SqlUtils::inTransaction(db, [&] { return RowSql::writePositions<Book>(db, ids, now); });
    });
    SyncUtils::modifySync(true);
    EventBusUtils::fire(EventBookSort{});
    co_return books;
}

QCoro::Task<std::optional<Book>> BookHelper::queryById(QString id)
{
    const std::optional<Book> book = co_await AppDb::bookDao().query(id);
    if (!book)
        co_return book;
    co_return co_await queryInfo(*book);
}

QCoro::Task<Book> BookHelper::queryInfo(Book book)
{
    const QList<Volume> volumes = co_await AppDb::volumeDao().queryListByBookId(book.id);
    book.volumeCount = volumes.size();
    book.chapterCount = co_await AppDb::articleDao().queryCount(book.id, ArticleType::chapter);
    // The mode is asked for at each call, so a count filled earlier does not follow a later change
    // of the setting.
    book.wordsCount = co_await AppDb::articleDao().queryWordsOfBook(book.id, HelperSupport::isOnlyTextMode());
    co_return book;
}

QCoro::Task<QList<Book>> BookHelper::queryAll()
{
    co_return co_await AppDb::bookDao().queryAll();
}

QCoro::Task<QList<Book>> BookHelper::queryListByGroupId(QString groupId)
{
    QList<Book> books = co_await AppDb::bookDao().queryListByGroupId(groupId);
    // For a real group the first query is the whole answer; the search for stray books below
    // concerns the shelf alone.
    if (!groupId.isEmpty())
        co_return books;
    // A book whose group was dissolved elsewhere or is deleted stays reachable on the shelf.
    QSet<QString> liveGroups;
    const QList<Group> groups = co_await AppDb::groupDao().queryAll();
    for (const Group &group : groups)
        liveGroups.insert(group.id);
    const QList<Book> all = co_await AppDb::bookDao().queryAll();
    for (const Book &book : all) {
        // The test for an empty groupId prevents duplicates, since those books came with the first
        // query and "" is no live group's id. With g1 live and g9 gone, a book in g1 is skipped,
        // one in g9 is added, and one without a group is not added again.
        if (!book.groupId.isEmpty() && !liveGroups.contains(book.groupId))
            books << book;
    }
    co_return books;
}

QCoro::Task<QList<Book>> BookHelper::searchKey(QString key)
{
    co_return co_await AppDb::bookDao().searchKey(key);
}

// The counts are queried here instead of being read from the passed book, so the text is right
// even for a book whose counters were never filled. Name, author, flag and both times do come from
// the passed copy.
QCoro::Task<QString> BookHelper::queryBookInfo(Book book)
{
    const QList<Volume> volumes = co_await AppDb::volumeDao().queryListByBookId(book.id);
    const qint64 chapters = co_await AppDb::articleDao().queryCount(book.id, ArticleType::chapter);
    const qint64 relates = co_await AppDb::articleDao().queryCount(book.id, ArticleType::relate);
    const qint64 words = co_await AppDb::articleDao().queryWordsOfBook(book.id, HelperSupport::isOnlyTextMode());
    co_return QStringLiteral("作品：") + book.name + QStringLiteral("\n作者：") + book.author
        + QStringLiteral("\n标签：") + book.flag + QStringLiteral("\n分卷：") + QString::number(volumes.size())
        + QStringLiteral("卷\n章节：") + QString::number(chapters) + QStringLiteral("章\n作品相关：")
        + QString::number(relates) + QStringLiteral("个\n总字数：") + QString::number(words)
        + QStringLiteral("字\n创建时间：") + TimeUtils::msToStr(book.createTime) + QStringLiteral("\n修改时间：")
        + TimeUtils::msToStr(book.updateTime);
}

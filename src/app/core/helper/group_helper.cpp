/*
 * Reads groups with figures summed up from their books, and edits, orders and dissolves them. Book
 * lists come from BookHelper, so the rules for membership stay in one place. Writes run as
 * database jobs, and the matching event is fired once the job has returned; of the writes, only
 * sort also requests a sync.
 */
#include "core/helper/group_helper.h"

#include "core/database/app_db.h"
#include "core/database/article/article_dao.h"
#include "core/database/book/book.h"
#include "core/database/group/group_dao.h"
#include "core/event/event_bus_utils.h"
#include "core/helper/book_helper.h"
#include "core/helper/helper_support.h"
#include "core/helper/row_sql.h"
#include "core/sync/sync_helper.h"
#include "core/sync/sync_utils.h"
#include "core/utils/time_utils.h"

QCoro::Task<QList<Group>> GroupHelper::queryAll()
{
    QList<Group> groups = co_await AppDb::groupDao().queryAll();
    // Read once before the loop, so all groups are counted by the same mode even if the setting
    // changes during one of the awaits.
    const bool onlyText = HelperSupport::isOnlyTextMode();
    for (Group &group : groups) {
        const QList<Book> books = co_await BookHelper::queryListByGroupId(group.id);
        // Both bounds are needed: a group of two books gives two covers, one of seven gives four.
        for (qsizetype i = 0; i < books.size() && i < 4; ++i)
            group.covers << books.at(i).getCover();
        group.bookCount = books.size();
        // One awaited query per book, so the time for this list grows with the number of grouped
        // books.
        for (const Book &book : books)
            group.wordsCount += co_await AppDb::articleDao().queryWordsOfBook(book.id, onlyText);
    }
    co_return groups;
}

QCoro::Task<std::optional<Group>> GroupHelper::queryById(QString id)
{
    co_return co_await AppDb::groupDao().query(id);
}

QCoro::Task<std::optional<Group>> GroupHelper::update(Group group, bool fireEvent, GroupFields fields)
{
    const qint64 now = TimeUtils::now();
    const RowSql::Patched<Group> patched = co_await AppDb::run([group, fields, now](QSqlDatabase &db) {
        // Works on the row as stored now; a rename with the default fields cannot undo a position
        // written since the caller read the group.
        return RowSql::patch<Group>(db, group.id, now, [&](Group &stored) {
            if (fields & GroupField::Name)
                stored.name = group.name;
            if (fields & GroupField::Seq)
                stored.seq = group.seq;
            if (fields & GroupField::Remarks)
                stored.remarks = group.remarks;
        });
    });
    if (patched.after && fireEvent)
        EventBusUtils::fire(EventGroupUpdate{});
    co_return patched.after;
}

QCoro::Task<> GroupHelper::remove(Group group)
{
    // An empty id would name every book on the shelf.
    if (group.id.isEmpty())
        co_return;
    const qint64 now = TimeUtils::now();
    co_await AppDb::run([id = group.id, now](QSqlDatabase &db) {
        SqlUtils::inTransaction(db, [&] {
            SyncHelper::deleteRecord<Group>(db, id, now);
            // The complete list is read before the loop, so clearing groupId on one book does not
            // disturb the walk over the others. Their order by position decides the order they get
            // on the shelf.
            const QList<Book> books = RowSql::select<Book>(
                db, QStringLiteral(" WHERE groupId = ? AND ") + SqlUtils::live + SqlUtils::byPosition, {id});
            // With a largest seq of 20 and group books at 4 and 9, the first gets 21; the next
            // read then finds 21 and the second gets 22. A single read before the loop would give
            // both 21.
            for (const Book &book : books) {
                // Read anew for each book, so they keep their group order at the end of the shelf.
                const qint64 seq = RowSql::maxSeq<Book>(db) + 1;
                RowSql::patch<Book>(db, book.id, now, [&](Book &stored) {
                    stored.groupId = QString();
                    stored.seq = seq;
                });
            }
        });
    });
    EventBusUtils::fire(EventGroupDelete{});
}

QCoro::Task<QList<Group>> GroupHelper::sort(QList<Group> groups)
{
    QStringList ids;
    // Positions count from 0 in list order, both in the returned copies and, through the order of
    // ids, in the job.
    for (qsizetype i = 0; i < groups.size(); ++i) {
        groups[i].seq = i;
        ids << groups.at(i).id;
    }
    const qint64 now = TimeUtils::now();
    co_await AppDb::run([ids, now](QSqlDatabase &db) {
        return SqlUtils::inTransaction(db, [&] { return RowSql::writePositions<Group>(db, ids, now); });
    });
    SyncUtils::modifySync(true);
    EventBusUtils::fire(EventGroupSort{});
    co_return groups;
}

QString GroupHelper::queryGroupInfo(const Group &group)
{
    return QStringLiteral("分组：") + group.name + QStringLiteral("\n作品：") + QString::number(group.bookCount)
        + QStringLiteral("本\n总字数：") + QString::number(group.wordsCount) + QStringLiteral("字\n创建时间：")
        + TimeUtils::msToStr(group.createTime) + QStringLiteral("\n修改时间：") + TimeUtils::msToStr(group.updateTime);
}

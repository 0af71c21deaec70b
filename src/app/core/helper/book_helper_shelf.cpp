/*
 * Moves a book to the end of a group or of the shelf after testing that both are still live, with
 * the tests and the write in one transaction so that they work on the same state of the tables.
 */
#include "core/database/app_db.h"
#include "core/database/group/group.h"
#include "core/event/event_bus_utils.h"
#include "core/helper/book_helper.h"
#include "core/helper/row_sql.h"
#include "core/sync/sync_utils.h"
#include "core/utils/time_utils.h"

QCoro::Task<std::optional<Book>> BookHelper::moveLiveToGroup(Book book, QString groupId)
{
    const qint64 now = TimeUtils::now();
    const RowSql::Patched<Book> patched = co_await AppDb::run([id = book.id, groupId, now](QSqlDatabase &db) {
        return SqlUtils::inTransaction(db, [&] {
            const std::optional<Book> stored = RowSql::find<Book>(db, id);
            // An empty Patched leaves after unset, which ends the method below without an event or
            // a sync request.
            if (!stored || stored->isDeleted())
                return RowSql::Patched<Book>();
            if (!groupId.isEmpty()) {
                const std::optional<Group> group = RowSql::find<Group>(db, groupId);
                if (!group || group->isDeleted())
                    return RowSql::Patched<Book>();
            }
            const qint64 seq = RowSql::maxSeq<Book>(db) + 1;
            // Patches the row that was just tested, not the caller's book, so fields other than
            // groupId and seq keep their stored values.
            return RowSql::patchStored<Book>(db, *stored, now, [&](Book &row) {
                row.groupId = groupId;
                row.seq = seq;
            });
        });
    });
    if (!patched.after)
        co_return std::nullopt;
    EventBusUtils::fire(EventBookUpdate{patched.after->id});
    SyncUtils::modifySync(true);
    co_return std::optional<Book>(patched.after);
}

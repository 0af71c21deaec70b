#pragma once

#include <memory>
#include <optional>

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>

#include "core/database/app_db.h"
#include "core/database/article/article_dao.h"
#include "core/database/book/book_dao.h"
#include "core/database/group/group_dao.h"
#include "core/database/history/history_dao.h"
#include "core/database/recycle/recycle_dao.h"
#include "core/database/stat/stat_dao.h"
#include "core/database/volume/volume_dao.h"
#include "core/helper/row_sql.h"
#include "core/sync/sync_utils.h"
#include "core/utils/time_utils.h"
#include "support/db_fixture.h"
#include "support/event_recorder.h"

// A fresh database with the small book, a fixed clock, a cleared need-sync flag and an event recorder.
struct HelperFixture
{
    // 2024-05-06 10:00:00 local time.
    static qint64 start() { return QDateTime(QDate(2024, 5, 6), QTime(10, 0)).toMSecsSinceEpoch(); }

    HelperFixture()
    {
        TimeUtils::setFixedNow(start());
        small = db->buildSmallBook();
        SyncUtils::isNeedSync().set(false);
        syncsBefore = SyncUtils::startedSyncCount();
        events = std::make_unique<EventRecorder>();
    }

    int syncsStarted() const { return SyncUtils::startedSyncCount() - syncsBefore; }

    // Every row of a table, whatever its mark, in the table's natural order.
    template <typename Row> static QList<Row> allRows()
    {
        return await(AppDb::run([](QSqlDatabase &db) { return RowSql::select<Row>(db, QString()); }));
    }

    template <typename Row> static std::optional<Row> stored(const QString &id)
    {
        return await(AppDb::run([id](QSqlDatabase &db) { return RowSql::find<Row>(db, id); }));
    }

    // As if the server had seen the row: its mark becomes "".
    template <typename Row> static void markSynced(const Row &row)
    {
        await(AppDb::run([id = row.id](QSqlDatabase &db) {
            SqlUtils::exec(db, QStringLiteral("UPDATE %1 SET sync = '' WHERE id = ?").arg(RowSql::table<Row>()), {id});
        }));
    }

    template <typename Row> static void setMark(const Row &row, const QString &mark)
    {
        await(AppDb::run([id = row.id, mark](QSqlDatabase &db) {
            SqlUtils::exec(
                db, QStringLiteral("UPDATE %1 SET sync = ? WHERE id = ?").arg(RowSql::table<Row>()), {mark, id});
        }));
    }

    std::unique_ptr<DbFixture> db = std::make_unique<DbFixture>();
    SmallBook small;
    int syncsBefore = 0;
    std::unique_ptr<EventRecorder> events;
};

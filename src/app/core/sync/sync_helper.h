#pragma once

#include <optional>

#include <QSqlDatabase>
#include <QString>

#include <qcoro/qcorotask.h>

#include "core/database/app_db.h"
#include "core/helper/row_sql.h"
#include "core/utils/time_utils.h"

// Bookkeeping of the sync marks shared by the domain operations and the synchronisation.
class SyncHelper final
{
public:
    // The one delete rule: a row never sent ("add") is removed; any other row is marked "del" with updateTime =
    // now and kept until the server has seen it. Returns the row as it was stored before, none when the id is
    // not stored (then nothing happens). Runs on the database thread, inside a job.
    template <typename Row> static std::optional<Row> deleteRecord(QSqlDatabase &db, const QString &id, qint64 now)
    {
        std::optional<Row> stored = RowSql::find<Row>(db, id);
        if (!stored)
            return stored;
        if (stored->sync == SyncMark::add) {
            RowSql::erase<Row>(db, id);
        } else {
            Row row = *stored;
            row.sync = SyncMark::del;
            row.updateTime = now;
            RowSql::write(db, row);
        }
        return stored;
    }

    // The delete rule as one database operation.
    template <typename Row> static QCoro::Task<std::optional<Row>> deleteTableRecord(QString id)
    {
        const qint64 now = TimeUtils::now();
        co_return co_await AppDb::run([id, now](QSqlDatabase &db) { return deleteRecord<Row>(db, id, now); });
    }

private:
    SyncHelper() = delete;
};

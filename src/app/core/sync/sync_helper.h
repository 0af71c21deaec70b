#pragma once

#include <optional>

#include <QHash>
#include <QSqlDatabase>
#include <QString>

#include <qcoro/qcorotask.h>

#include "core/database/app_db.h"
#include "core/helper/article_unsaved.h"
#include "core/helper/row_sql.h"
#include "core/sync/sync_table_data.h"
#include "core/utils/time_utils.h"

// One exchange's message, and the rows exactly as they were read for it (the message empties the texts of
// deleted articles and recycle-bin rows; the stored rows keep them).
struct SyncRequest
{
    SyncFrom message;
    SyncTableData sent;
};

// Bookkeeping of the sync marks shared by the domain operations and the synchronisation: what to send, what
// was sent, and how the server's answer is applied.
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

    // True as soon as one of the six tables, asked in order, holds a row with a sync mark.
    static QCoro::Task<bool> checkDbNeedPush();

    // Reads, in one database operation, the changed rows and the state of every row of the six tables.
    static QCoro::Task<SyncRequest> collect();

    // Clears the mark of every sent row that is still stored exactly as it was sent. A row changed after it was
    // read for the message keeps its mark, so the next exchange sends it. Database thread.
    template <typename Row> static void resetSyncOn(QSqlDatabase &db, const QList<Row> &sent);

    // An article the answer deletes although this device holds changes of it that the server never accepted:
    // marked "add" or "update" when the answer arrives, or holding a text whose save failed (unsaved). What goes
    // to the recycle bin instead of being lost: the stored row with the unsaved name and text in place, and the
    // name of its book as stored before the answer is applied.
    struct KeptText
    {
        Article row;
        QString bookName;
        bool unsaved = false;
    };
    using KeptTexts = QHash<QString, KeptText>;
    // By id. Database thread.
    static KeptTexts keptTextsOn(
        QSqlDatabase &db, const QList<Article> &answer, const ArticleUnsaved::Map &unsaved = {});

    // Applies the server's rows of one table in the answer's order, each stored in step with the server:
    // "del" removes the row, "add" inserts it (an id already stored throws DbError), "update" overwrites it by id
    // (a missing id is skipped; a chapter whose text changes first keeps its stored text as a forced snapshot);
    // any other instruction is skipped. A stored row that carries a mark again (changed while the exchange
    // was in flight) is left as it is, except an article in kept: deletion wins, and its row in kept becomes a
    // new recycle-bin row first. An article "update" that meets an unsaved text of another text keeps the
    // incoming text as a snapshot too (the unsaved one replaces it once stored), and its id goes to met.
    // Returns the number of such bin rows. Database thread.
    template <typename Row>
    static int syncToLocalOn(QSqlDatabase &db, const QList<Row> &rows, qint64 now, const KeptTexts &kept = {},
        const ArticleUnsaved::Map &unsaved = {}, QStringList *met = nullptr);

    // What an applied answer did with this device's changes that the server had not taken.
    struct Applied
    {
        // Local texts kept in the recycle bin because the answer deleted their articles.
        int keptInBin = 0;
        // The unsaved articles among them, as they went to the bin; and those whose unsaved text met another
        // device's text (kept as a snapshot), as stored after the answer. Both without their text.
        QList<Article> unsavedInBin;
        QList<Article> unsavedMet;
    };
    // The marks of all sent rows reset, then the answer applied, table by table in order, as one database
    // operation. A failure stops at its row; what was written before it stays. unsaved: the texts this device's
    // saves could not store, as the answer is applied (ArticleUnsaved::all).
    static QCoro::Task<Applied> applyExchange(
        SyncTableData sent, SyncTableData answer, ArticleUnsaved::Map unsaved = {});

private:
    SyncHelper() = delete;
};

template <typename Row> void SyncHelper::resetSyncOn(QSqlDatabase &db, const QList<Row> &sent)
{
    for (const Row &row : sent) {
        const std::optional<Row> stored = RowSql::find<Row>(db, row.id);
        if (stored && RowCodec::values(*stored) == RowCodec::values(row))
            SqlUtils::exec(
                db, QStringLiteral("UPDATE %1 SET sync = '' WHERE id = ?").arg(RowSql::table<Row>()), {row.id});
    }
}

/*
 * Makes the open database fail writes for real and takes the fault away again. A Full fault is set
 * and lifted through AppDb's own connection, because SQLite keeps the page limit per connection; a
 * Busy fault needs a second connection to hold the lock against it.
 */
#include "support/db_fault.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include "core/database/app_db.h"
#include "core/utils/task_utils.h"
#include "support/test_env.h"

namespace {

// SQLite's own ceiling of the page limit.
constexpr qint64 noPageLimit = 1073741823;

} // namespace

DbFault::DbFault(Kind kind)
    : m_kind(kind)
{
    if (kind == Kind::Full) {
        m_active = await(AppDb::run([](QSqlDatabase &db) {
            // Free pages would take a growing text without the file growing; a VACUUM that cannot run only leaves
            // a little more room.
            QSqlQuery(db).exec(QStringLiteral("VACUUM"));
            QSqlQuery count(db);
            if (!count.exec(QStringLiteral("PRAGMA page_count")) || !count.next())
                return false;
            const qint64 pages = count.value(0).toLongLong();
            QSqlQuery limit(db);
            return limit.exec(QStringLiteral("PRAGMA max_page_count = %1").arg(pages)) && limit.next()
                && limit.value(0).toLongLong() == pages;
        }));
        return;
    }
    // Qt keeps connections by name for the whole process; a random name cannot replace another
    // one.
    m_connection = QStringLiteral("db_fault_") + QUuid::createUuid().toString(QUuid::Id128);
    QSqlDatabase holder = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    holder.setDatabaseName(AppDb::path());
    // IMMEDIATE takes the write lock now, where a plain BEGIN would wait for the first write.
    m_active = holder.open() && QSqlQuery(holder).exec(QStringLiteral("BEGIN IMMEDIATE"));
}

DbFault::~DbFault()
{
    lift();
}

void DbFault::liftQueued()
{
    if (m_kind != Kind::Full || !m_active)
        return;
    TaskUtils::fireAndForget(AppDb::run([](QSqlDatabase &db) {
        QSqlQuery(db).exec(QStringLiteral("PRAGMA max_page_count = %1").arg(noPageLimit));
    }),
        QStringLiteral("lift of the full database"));
    // Cleared at once, so the destructor's lift() does not wait for the job.
    m_active = false;
}

void DbFault::lift()
{
    if (m_kind == Kind::Full) {
        if (m_active) {
            await(AppDb::run([](QSqlDatabase &db) {
                QSqlQuery(db).exec(QStringLiteral("PRAGMA max_page_count = %1").arg(noPageLimit));
            }));
        }
        m_active = false;
        return;
    }
    if (m_connection.isEmpty())
        return;
    {
        // The inner block ends this handle before removeDatabase(), which requires that no handle
        // is left. The false keeps the lookup from opening the connection.
        QSqlDatabase holder = QSqlDatabase::database(m_connection, false);
        if (holder.isOpen()) {
            QSqlQuery(holder).exec(QStringLiteral("ROLLBACK"));
            holder.close();
        }
    }
    QSqlDatabase::removeDatabase(m_connection);
    m_connection.clear();
    m_active = false;
}

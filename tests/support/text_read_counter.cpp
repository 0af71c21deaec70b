/*
 * Records the SQL of statements whose result includes a stored text, through SQLite's statement
 * trace hook. The constructor installs the hook on the database thread and waits before checking
 * the handle; from then on the hook appends to the shared state, and reads() copies the list out
 * under the same mutex. The hook holds only a raw pointer to that state, so it has to be removed
 * before the state goes.
 */
#include "support/text_read_counter.h"

#include <cstring>

#include <QMutex>
#include <QSqlDatabase>
#include <QSqlDriver>

#include <sqlite3.h>

#include "core/database/app_db.h"
#include "support/test_env.h"

struct TextReadCounter::State
{
    sqlite3 *handle = nullptr;
    mutable QMutex mutex;
    QStringList reads;
};

namespace {

bool isTextColumn(sqlite3_stmt *statement, int column)
{
    // Origin names see through aliases: "SELECT text AS t FROM tb_article" matches. An expression
    // such as length(text) has no origin, gives null and is not counted.
    const char *origin = sqlite3_column_origin_name(statement, column);
    const char *table = sqlite3_column_table_name(statement, column);
    if (!origin || !table || std::strcmp(origin, "text") != 0)
        return false;
    return std::strcmp(table, "tb_article") == 0 || std::strcmp(table, "tb_history") == 0
        || std::strcmp(table, "tb_recycle") == 0;
}

// Called on the database thread as each statement starts to run.
int onStatement(unsigned, void *context, void *statementPointer, void *)
{
    auto *state = static_cast<TextReadCounter::State *>(context);
    auto *statement = static_cast<sqlite3_stmt *>(statementPointer);
    for (int i = 0; i < sqlite3_column_count(statement); ++i) {
        if (isTextColumn(statement, i)) {
            QMutexLocker lock(&state->mutex);
            state->reads << QString::fromUtf8(sqlite3_sql(statement));
            // One match is enough: a row with two text columns still adds a single entry.
            break;
        }
    }
    return 0;
}

sqlite3 *handleOf(QSqlDatabase &db)
{
    const QVariant handle = db.driver()->handle();
    // The type name is checked first because the cast below reads the variant's raw storage as a
    // sqlite3 pointer.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

} // namespace

TextReadCounter::TextReadCounter()
    : m_state(std::make_shared<State>())
{
    await(AppDb::run([state = m_state](QSqlDatabase &db) {
        state->handle = handleOf(db);
        if (state->handle)
            sqlite3_trace_v2(state->handle, SQLITE_TRACE_STMT, &onStatement, state.get());
    }));
    if (!m_state->handle)
        qFatal("the database connection has no SQLite handle");
}

TextReadCounter::~TextReadCounter()
{
    // Removed on the database thread, before the state it points to can go; a closed connection took its hook
    // with it.
    try {
        await(AppDb::run([state = m_state](QSqlDatabase &db) {
            if (handleOf(db) == state->handle)
                sqlite3_trace_v2(state->handle, 0, nullptr, nullptr);
        }));
    } catch (const DbError &) { }
}

QStringList TextReadCounter::reads() const
{
    QMutexLocker lock(&m_state->mutex);
    return m_state->reads;
}

#include "core/database/sql_utils.h"

#include <QHash>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>

#include "core/database/db_error.h"

namespace {

// Prepared statements of the database thread's connection by their text: preparing costs more than running the
// small statements that a sync or an import repeats thousands of times. The texts come only from code, so the
// set stays small; the cap only guards against a mistake. Touched only on the database thread.
struct StatementCache
{
    static constexpr qsizetype cap = 500;
    QString connection;
    QHash<QString, QSqlQuery> queries;
    int utf8 = -1; // whether the connection's database stores UTF-8; -1 until asked
};

thread_local StatementCache t_statements;

// What SQLite said and the statement go to the log only: the writer reads the plain reason for its code.
DbError statementError(const QSqlError &error, const QString &sql)
{
    return DbError(
        error.text() + QStringLiteral(" [") + sql + QLatin1Char(']'), QString(), error.nativeErrorCode().toInt());
}

QSqlQuery &prepared(QSqlDatabase &db, const QString &sql)
{
    if (t_statements.connection != db.connectionName()) {
        t_statements.queries.clear();
        t_statements.connection = db.connectionName();
        t_statements.utf8 = -1;
    }
    auto it = t_statements.queries.find(sql);
    if (it != t_statements.queries.end())
        return *it;
    if (t_statements.queries.size() >= StatementCache::cap)
        t_statements.queries.clear();
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw statementError(query.lastError(), sql);
    return *t_statements.queries.insert(sql, query);
}

// A text as it must be bound for the database to store it unchanged. QtSql binds a null QString as NULL; a stored
// text is never NULL, so "" stays "". QtSql hands a QString over as UTF-16, and SQLite takes a U+FEFF or U+FFFE at
// the start of UTF-16 for a byte-order mark: it drops it (U+FFFE also makes it read the rest in the other byte
// order). One mark of our own in front is the one dropped, and the text's own first character stays.
QString boundText(const QString &text)
{
    if (text.isNull())
        return QStringLiteral("");
    const char16_t first = text.isEmpty() ? 0 : text.front().unicode();
    if (first == 0xFEFF || first == 0xFFFE)
        return QChar(0xFEFF) + text;
    return text;
}

// Runs a kept statement; a statement that returns rows stays in progress until its caller has read them.
QSqlQuery &run(QSqlDatabase &db, const QString &sql, const QVariantList &binds)
{
    QSqlQuery &query = prepared(db, sql);
    for (qsizetype i = 0; i < binds.size(); ++i) {
        const QVariant &value = binds.at(i);
        if (value.metaType().id() == QMetaType::QString)
            query.bindValue(int(i), boundText(value.toString()));
        else
            query.bindValue(int(i), value);
    }
    if (!query.exec()) {
        const QSqlError error = query.lastError();
        t_statements.queries.remove(sql);
        throw statementError(error, sql);
    }
    return query;
}

} // namespace

void SqlUtils::forgetStatements()
{
    t_statements.queries.clear();
    t_statements.connection.clear();
    t_statements.utf8 = -1;
}

sqlite3 *SqlUtils::handleOf(QSqlDatabase &db)
{
    if (!db.isOpen())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

namespace {

bool storesUtf8(QSqlDatabase &db)
{
    if (t_statements.connection != db.connectionName() || t_statements.utf8 < 0) {
        const QList<QSqlRecord> encoding = SqlUtils::select(db, QStringLiteral("PRAGMA encoding"));
        t_statements.utf8 = !encoding.isEmpty() && encoding.first().value(0).toString() == QStringLiteral("UTF-8");
    }
    return t_statements.utf8;
}

} // namespace

QVariant SqlUtils::textValue(QSqlDatabase &db, const QString &text)
{
    return storesUtf8(db) ? textValue(db, text, text.toUtf8()) : textValue(db, text, QByteArray());
}

QVariant SqlUtils::textValue(QSqlDatabase &db, const QString &text, const QByteArray &utf8)
{
    if (!storesUtf8(db))
        return text.isNull() ? QStringLiteral("") : text;
    // A null byte array would be bound as NULL.
    return utf8.isNull() ? QByteArray("") : utf8;
}

QSqlQuery SqlUtils::exec(QSqlDatabase &db, const QString &sql, const QVariantList &binds)
{
    QSqlQuery &query = run(db, sql, binds);
    // Rows this caller does not read (a PRAGMA's answer) must not keep the statement in progress, or the next
    // COMMIT fails. A change has run to its end already and keeps its count of changed rows.
    if (query.isSelect())
        query.finish();
    return query;
}

QList<QSqlRecord> SqlUtils::select(QSqlDatabase &db, const QString &sql, const QVariantList &binds)
{
    QSqlQuery &query = run(db, sql, binds);
    QList<QSqlRecord> records;
    while (query.next())
        records << query.record();
    query.finish();
    return records;
}

void SqlUtils::selectEach(QSqlDatabase &db, const QString &sql, const QVariantList &binds,
    const std::function<void(const QSqlRecord &)> &columns, const std::function<void(const QSqlQuery &)> &row)
{
    QSqlQuery &query = run(db, sql, binds);
    columns(query.record());
    while (query.next())
        row(query);
    query.finish();
}

qint64 SqlUtils::selectInt(QSqlDatabase &db, const QString &sql, const QVariantList &binds)
{
    QSqlQuery &query = run(db, sql, binds);
    const qint64 value = query.next() && !query.value(0).isNull() ? query.value(0).toLongLong() : 0;
    // The statement stays prepared for the next call but lets go of its read.
    query.finish();
    return value;
}

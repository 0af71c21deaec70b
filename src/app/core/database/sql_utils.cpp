#include "core/database/sql_utils.h"

#include <QSqlError>
#include <QSqlRecord>

#include "core/database/db_error.h"

QSqlQuery SqlUtils::exec(QSqlDatabase &db, const QString &sql, const QVariantList &binds)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw DbError(query.lastError().text() + QStringLiteral(" [") + sql + QLatin1Char(']'));
    for (const QVariant &value : binds) {
        // QtSql binds a null QString as NULL; a stored text is never NULL, so "" must stay "".
        if (value.metaType().id() == QMetaType::QString && value.toString().isNull())
            query.addBindValue(QStringLiteral(""));
        else
            query.addBindValue(value);
    }
    if (!query.exec())
        throw DbError(query.lastError().text() + QStringLiteral(" [") + sql + QLatin1Char(']'));
    return query;
}

QList<QSqlRecord> SqlUtils::select(QSqlDatabase &db, const QString &sql, const QVariantList &binds)
{
    QSqlQuery query = exec(db, sql, binds);
    QList<QSqlRecord> records;
    while (query.next())
        records << query.record();
    return records;
}

qint64 SqlUtils::selectInt(QSqlDatabase &db, const QString &sql, const QVariantList &binds)
{
    QSqlQuery query = exec(db, sql, binds);
    if (!query.next() || query.value(0).isNull())
        return 0;
    return query.value(0).toLongLong();
}

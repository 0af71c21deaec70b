#include "core/database/book/book_dao.h"

QCoro::Task<QList<Book>> BookDao::queryAll() const
{
    return selectList(QStringLiteral(" WHERE ") + SqlUtils::live + SqlUtils::byPosition);
}

QCoro::Task<QList<Book>> BookDao::queryListByGroupId(QString groupId) const
{
    return selectList(QStringLiteral(" WHERE groupId = ? AND ") + SqlUtils::live + SqlUtils::byPosition, {groupId});
}

QCoro::Task<qint64> BookDao::queryMaxSeq() const
{
    return maxSeq();
}

QCoro::Task<QList<Book>> BookDao::searchKey(QString key) const
{
    QVariantList binds;
    const QString contains = containsKey({QStringLiteral("name"), QStringLiteral("author")}, key, binds);
    return selectList(QStringLiteral(" WHERE ") + contains + QStringLiteral(" AND ") + SqlUtils::live
            + SqlUtils::byPosition + QStringLiteral(" LIMIT 200"),
        binds);
}

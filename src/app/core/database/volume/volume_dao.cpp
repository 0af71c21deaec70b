/*
 * Reads the live volumes of a book in their order, and searches volume names in one book or in
 * all.
 */
#include "core/database/volume/volume_dao.h"

QCoro::Task<QList<Volume>> VolumeDao::queryListByBookId(QString bookId) const
{
    return selectList(QStringLiteral(" WHERE bookId = ? AND ") + SqlUtils::live + SqlUtils::byPosition, {bookId});
}

QCoro::Task<qint64> VolumeDao::queryMaxSeq() const
{
    return maxSeq();
}

QCoro::Task<QList<Volume>> VolumeDao::searchKey(std::optional<QString> bookId, QString key) const
{
    QVariantList binds;
    // Values are bound by position, so containsKey gets the list before the book id is appended,
    // matching the order of the conditions.
    QString where = QStringLiteral(" WHERE ") + containsKey({QStringLiteral("name")}, key, binds)
        + QStringLiteral(" AND ") + SqlUtils::live;
    // No value searches every book; an empty string still filters, on bookId = ''.
    if (bookId) {
        where += QStringLiteral(" AND bookId = ?");
        binds << *bookId;
    }
    return selectList(where + QStringLiteral(" ORDER BY bookId ASC, seq ASC, createTime ASC LIMIT 200"), binds);
}

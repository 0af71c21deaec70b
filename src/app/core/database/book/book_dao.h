#pragma once

#include "core/database/base_dao.h"
#include "core/database/book/book.h"

class BookDao final : public BaseDao<Book>
{
public:
    QCoro::Task<QList<Book>> queryAll() const;
    // "" gives the books outside every group.
    QCoro::Task<QList<Book>> queryListByGroupId(QString groupId) const;
    // Over the whole table, "del" rows included.
    QCoro::Task<qint64> queryMaxSeq() const;
    // Live books whose name or author contains the key (LIKE), at most 200.
    QCoro::Task<QList<Book>> searchKey(QString key) const;
};

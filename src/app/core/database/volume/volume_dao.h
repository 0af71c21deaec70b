#pragma once

#include <optional>

#include "core/database/base_dao.h"
#include "core/database/volume/volume.h"

class VolumeDao final : public BaseDao<Volume>
{
public:
    QCoro::Task<QList<Volume>> queryListByBookId(QString bookId) const;
    QCoro::Task<qint64> queryMaxSeq() const;
    // Live volumes (of one book when given) whose name contains the key, by book then position, at most 200.
    QCoro::Task<QList<Volume>> searchKey(std::optional<QString> bookId, QString key) const;
};

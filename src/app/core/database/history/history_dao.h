#pragma once

#include <optional>

#include "core/database/base_dao.h"
#include "core/database/history/history.h"

class HistoryDao final : public BaseDao<History>
{
public:
    static constexpr int keepCount = 50;

    // The newest live snapshot of the article.
    QCoro::Task<std::optional<History>> queryFirst(QString articleId) const;
    // All live snapshots of the article, newest first.
    QCoro::Task<QList<History>> queryList(QString articleId) const;
    // Deletes every live snapshot of the article beyond its 50 newest.
    QCoro::Task<> deleteOverLimit(QString articleId) const;
};

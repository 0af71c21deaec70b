#pragma once

#include <type_traits>

#include <QJsonObject>
#include <QList>

#include "core/database/article/article.h"
#include "core/database/book/book.h"
#include "core/database/group/group.h"
#include "core/database/recycle/recycle.h"
#include "core/database/stat/stat.h"
#include "core/database/sync.h"
#include "core/database/volume/volume.h"

// Calls f(std::type_identity<Row>{}) for the six synchronised tables, always in this order. History rows stay
// on the device and are not among them.
template <typename F> void forEachSyncTable(F &&f)
{
    f(std::type_identity<Group>{});
    f(std::type_identity<Book>{});
    f(std::type_identity<Volume>{});
    f(std::type_identity<Article>{});
    f(std::type_identity<Recycle>{});
    f(std::type_identity<Stat>{});
}

// Full rows of the six tables. Sent by the client: the changed rows with their own marks. Sent back by the
// server: the rows to apply, each row's "sync" being the instruction ("add", "update" or "del").
struct SyncTableData
{
    QList<Group> groups;
    QList<Book> books;
    QList<Volume> volumes;
    QList<Article> articles;
    QList<Recycle> recycles;
    QList<Stat> stats;

    template <typename Row> QList<Row> &rows();
    template <typename Row> const QList<Row> &rows() const { return const_cast<SyncTableData *>(this)->rows<Row>(); }

    // Each row through its type's fixed columns; unknown keys are ignored. Throws RowFormatError when one of the
    // six lists is missing or not a list, or an element is not an object or not a row of its table.
    static SyncTableData fromJson(const QJsonObject &map);
    QJsonObject toJson() const;

    qsizetype rowCount() const;
};

// The id, mark and update time of every row of the six tables, rows marked "del" included.
struct Syncs
{
    QList<Sync> groupSyncs;
    QList<Sync> bookSyncs;
    QList<Sync> volumeSyncs;
    QList<Sync> articleSyncs;
    QList<Sync> recycleSyncs;
    QList<Sync> statSyncs;

    template <typename Row> QList<Sync> &of();
    template <typename Row> const QList<Sync> &of() const { return const_cast<Syncs *>(this)->of<Row>(); }

    static Syncs fromJson(const QJsonObject &map);
    QJsonObject toJson() const;
};

// The body of one exchange: the changed rows and the state of every row.
struct SyncFrom
{
    SyncTableData data;
    Syncs syncs;

    static SyncFrom fromJson(const QJsonObject &map);
    QJsonObject toJson() const;
};

template <typename Row> QList<Row> &SyncTableData::rows()
{
    if constexpr (std::is_same_v<Row, Group>)
        return groups;
    else if constexpr (std::is_same_v<Row, Book>)
        return books;
    else if constexpr (std::is_same_v<Row, Volume>)
        return volumes;
    else if constexpr (std::is_same_v<Row, Article>)
        return articles;
    else if constexpr (std::is_same_v<Row, Recycle>)
        return recycles;
    else {
        static_assert(std::is_same_v<Row, Stat>, "not a synchronised table");
        return stats;
    }
}

template <typename Row> QList<Sync> &Syncs::of()
{
    if constexpr (std::is_same_v<Row, Group>)
        return groupSyncs;
    else if constexpr (std::is_same_v<Row, Book>)
        return bookSyncs;
    else if constexpr (std::is_same_v<Row, Volume>)
        return volumeSyncs;
    else if constexpr (std::is_same_v<Row, Article>)
        return articleSyncs;
    else if constexpr (std::is_same_v<Row, Recycle>)
        return recycleSyncs;
    else {
        static_assert(std::is_same_v<Row, Stat>, "not a synchronised table");
        return statSyncs;
    }
}

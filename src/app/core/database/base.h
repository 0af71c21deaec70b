#pragma once

#include <QString>

// The sync marks of a stored row.
namespace SyncMark {
inline const QString none;                        // in step with the server
inline const QString add = QStringLiteral("add"); // never sent
inline const QString update = QStringLiteral("update");
inline const QString del = QStringLiteral("del"); // deleted, kept until the server has seen it
} // namespace SyncMark

// The common head of every stored row.
struct Base
{
    QString id;
    QString sync;
    qint64 createTime = 0;
    qint64 updateTime = 0;

    bool isDeleted() const { return sync == SyncMark::del; }
    bool operator==(const Base &) const = default;
};

// The common columns, in the order every table begins with.
#define PLUMEO_BASE_COLUMNS(Row)                                                                                       \
    Column<Row>{"id", "TEXT PRIMARY KEY", &Row::id}, Column<Row>{"sync", "TEXT", &Row::sync},                          \
        Column<Row>{"createTime", "INTEGER", &Row::createTime}, Column<Row>                                            \
    {                                                                                                                  \
        "updateTime", "INTEGER", &Row::updateTime                                                                      \
    }

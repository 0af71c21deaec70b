#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include "core/database/base.h"
#include "core/database/row_codec.h"

// A row of tb_group.
struct Group : Base
{
    QString name;
    qint64 seq = 0;
    QString remarks;

    // Filled only by the shelf queries.
    QStringList covers;
    qint64 bookCount = 0;
    qint64 wordsCount = 0;

    // The text of the group's row on the sort page: its name.
    QString getSortTitle() const { return name; }

    static constexpr const char *tableName = "tb_group";
    static const QList<Column<Group>> &columns();

    static Group fromJson(const QVariantMap &map) { return RowCodec::fromMap<Group>(map); }
    QVariantMap toJson() const { return RowCodec::toMap(*this); }

    bool operator==(const Group &other) const;
};

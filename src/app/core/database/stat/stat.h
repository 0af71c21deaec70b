#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

#include "core/database/base.h"
#include "core/database/row_codec.h"

// A row of tb_stat.
struct Stat : Base
{
    qint64 date = 0;
    qint64 wordsTxtTotal = 0;
    qint64 wordsAllTotal = 0;
    qint64 wordsTxtInput = 0;
    qint64 wordsAllInput = 0;

    static constexpr const char *tableName = "tb_stat";
    static const QList<Column<Stat>> &columns();

    // A stored count as it is used: a count below 0 (a damaged row, or one from the server) reads as 0.
    static qint64 count(qint64 stored) { return stored < 0 ? 0 : stored; }

    static Stat fromJson(const QVariantMap &map) { return RowCodec::fromMap<Stat>(map); }
    QVariantMap toJson() const { return RowCodec::toMap(*this); }

    bool operator==(const Stat &other) const;
};

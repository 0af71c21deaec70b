/*
 * Holds one volume of a book and converts it to and from a map through RowCodec.
 */
#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

#include "core/database/base.h"
#include "core/database/row_codec.h"

// A row of tb_volume.
struct Volume : Base
{
    QString name;
    QString bookId;
    // Sort position, lowest first; in a book's list, equal values fall back to createTime.
    qint64 seq = 0;

    static constexpr const char *tableName = "tb_volume";
    static const QList<Column<Volume>> &columns();

    static Volume fromJson(const QVariantMap &map) { return RowCodec::fromMap<Volume>(map); }
    QVariantMap toJson() const { return RowCodec::toMap(*this); }

    bool operator==(const Volume &other) const;
};

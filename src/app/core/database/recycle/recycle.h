#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

#include "core/database/base.h"
#include "core/database/row_codec.h"

// A row of tb_recycle.
struct Recycle : Base
{
    QString name;
    QString text;
    QString type;
    QString bookName;
    qint64 wordsNumText = 0;
    qint64 wordsNumAll = 0;

    qint64 getWordsNumBySetting(bool onlyText) const { return onlyText ? wordsNumText : wordsNumAll; }

    static constexpr const char *tableName = "tb_recycle";
    static const QList<Column<Recycle>> &columns();

    static Recycle fromJson(const QVariantMap &map) { return RowCodec::fromMap<Recycle>(map); }
    QVariantMap toJson() const { return RowCodec::toMap(*this); }

    bool operator==(const Recycle &other) const;
};

#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

#include "core/database/base.h"
#include "core/database/row_codec.h"

// A row of tb_history.
struct History : Base
{
    QString articleId;
    QString text;
    qint64 wordsNumText = 0;
    qint64 wordsNumAll = 0;

    qint64 getWordsNumBySetting(bool onlyText) const { return onlyText ? wordsNumText : wordsNumAll; }

    static constexpr const char *tableName = "tb_history";
    static const QList<Column<History>> &columns();

    static History fromJson(const QVariantMap &map) { return RowCodec::fromMap<History>(map); }
    QVariantMap toJson() const { return RowCodec::toMap(*this); }

    bool operator==(const History &other) const;
};

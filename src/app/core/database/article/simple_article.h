#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

#include "core/database/row_codec.h"

// An article read without its text, for catalogue lists.
struct SimpleArticle
{
    QString id;
    QString name;
    QString type;
    QString bookId;
    QString volumeId;
    qint64 wordsNumText = 0;
    qint64 wordsNumAll = 0;

    bool isNoVolume() const { return volumeId.isEmpty(); }
    qint64 getWordsNumBySetting(bool onlyText) const { return onlyText ? wordsNumText : wordsNumAll; }

    static const QList<Column<SimpleArticle>> &columns();
    static SimpleArticle fromJson(const QVariantMap &map) { return RowCodec::fromMap<SimpleArticle>(map); }
    QVariantMap toJson() const { return RowCodec::toMap(*this); }

    bool operator==(const SimpleArticle &) const = default;
};

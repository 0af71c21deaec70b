#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

#include "core/database/base.h"
#include "core/database/row_codec.h"

// A row of tb_book.
struct Book : Base
{
    QString name;
    QString author;
    QString flag;
    QString cover;
    QString brief;
    qint64 seq = 0;
    QString groupId;

    // Filled only by the shelf queries.
    qint64 volumeCount = 0;
    qint64 chapterCount = 0;
    qint64 wordsCount = 0;

    QString getCover() const { return cover; }
    QString getSortTitle() const;

    static constexpr const char *tableName = "tb_book";
    static const QList<Column<Book>> &columns();

    static Book fromJson(const QVariantMap &map) { return RowCodec::fromMap<Book>(map); }
    QVariantMap toJson() const { return RowCodec::toMap(*this); }

    bool operator==(const Book &other) const;
};

#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

#include "core/database/base.h"
#include "core/database/row_codec.h"

namespace ArticleType {
inline const QString chapter = QStringLiteral("chapter");
inline const QString relate = QStringLiteral("relate");
inline const QString note = QStringLiteral("note");
} // namespace ArticleType

// A row of tb_article.
struct Article : Base
{
    QString name;
    QString type;
    QString brief;
    QString bookId;
    QString volumeId;
    QString text;
    qint64 seq = 0;
    qint64 wordsNumText = 0;
    qint64 wordsNumAll = 0;

    bool isChapter() const { return type == ArticleType::chapter; }
    qint64 getWordsNumBySetting(bool onlyText) const { return onlyText ? wordsNumText : wordsNumAll; }

    static constexpr const char *tableName = "tb_article";
    static const QList<Column<Article>> &columns();

    static Article fromJson(const QVariantMap &map) { return RowCodec::fromMap<Article>(map); }
    QVariantMap toJson() const { return RowCodec::toMap(*this); }

    bool operator==(const Article &other) const;
};

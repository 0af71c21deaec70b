#pragma once

#include <QString>
#include <QStringList>

// The order of the font picker: the empty entry (the system font) first, then entries that begin with an
// ideograph (U+4E00 to U+9FA5) by the toneless pinyin of their first character, then all others; ties, and
// entries without an ideograph, by UTF-16 code units. GUI thread only (the pinyin of each character is cached).
class FontListOrder final
{
public:
    static bool lessThan(const QString &a, const QString &b);
    // Sorts in place, stable. Without the pinyin converter, ideographs compare by code units.
    static void sort(QStringList &entries);

    // The toneless pinyin of one ideograph (the converter's first reading), lower case; "" when the converter
    // has none.
    static QString pinyinOf(QChar ideograph);
    static bool beginsWithIdeograph(const QString &text);

private:
    FontListOrder() = delete;
};

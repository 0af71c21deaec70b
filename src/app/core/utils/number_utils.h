#pragma once

#include <optional>

#include <QString>

// Numbering of chapter and volume names, Chinese numerals, and the step of chart axes.
class NumberUtils final
{
public:
    // The name after the given one in a series "第<number><suffix>": the number read from the part before the
    // first suffix (every "第" removed) as an Arabic or Chinese numeral, plus one, written the same way. A name
    // that holds no number, or a negative one, counts as 0. Whatever followed the suffix is dropped.
    static QString getNextName(const QString &name, const QString &suffix);

    // The simplified Chinese numeral: 十二 (not 一十二), 一百零五, 一万, 负三.
    static QString numberToChinese(qint64 number);
    // The number a Chinese numeral stands for (一百零五, 十二, 两千, 二〇二四, 一千五), or none.
    static std::optional<qint64> chineseToNumber(const QString &text);

    // The power of ten a chart lifts its highest value by: 10^(n-1), n being how often x divides by 10 while it
    // is greater than 1; 0.1 when x is not greater than 1.
    static double getRank(double x);

private:
    NumberUtils() = delete;
};

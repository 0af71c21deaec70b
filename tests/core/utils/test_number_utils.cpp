/*
 * Checks the number helpers through tables of inputs and expected results: naming the next chapter
 * or volume, converting between integers and Chinese numerals, and finding the power of ten below
 * a value. The tests share no state, so rows can be added or moved freely.
 */
#include "test_number_utils.h"

#include <limits>

#include <QTest>

#include "core/utils/number_utils.h"

// The result is 第, the next number and the suffix; a title after the suffix is dropped. Arabic
// numbers stay Arabic and Chinese ones stay Chinese. A name without a readable number at the
// expected place starts again at 第1.
void TestNumberUtils::getNextName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("next");

    QTest::newRow("arabic") << u"第3章"_qs << u"章"_qs << u"第4章"_qs;
    QTest::newRow("arabic with title") << u"第99章 归来"_qs << u"章"_qs << u"第100章"_qs;
    QTest::newRow("chinese with title") << u"第十二章 风起"_qs << u"章"_qs << u"第十三章"_qs;
    QTest::newRow("chinese nine to ten") << u"第九卷"_qs << u"卷"_qs << u"第十卷"_qs;
    QTest::newRow("chinese nineteen") << u"第十九章"_qs << u"章"_qs << u"第二十章"_qs;
    QTest::newRow("chinese ninety-nine") << u"第九十九章"_qs << u"章"_qs << u"第一百章"_qs;
    QTest::newRow("chinese hundred and four") << u"第一百零四章"_qs << u"章"_qs << u"第一百零五章"_qs;
    // The carry changes the form of the numeral: 109 needs 零 for its empty tens place, while 110
    // has no gap and loses it.
    QTest::newRow("chinese hundred and nine") << u"第一百零九章"_qs << u"章"_qs << u"第一百一十章"_qs;
    QTest::newRow("chinese 999") << u"第九百九十九章"_qs << u"章"_qs << u"第一千章"_qs;
    QTest::newRow("chinese zero") << u"第零章"_qs << u"章"_qs << u"第一章"_qs;
    QTest::newRow("no 第") << u"5章"_qs << u"章"_qs << u"第6章"_qs;
    QTest::newRow("no suffix in name") << u"第7"_qs << u"章"_qs << u"第8章"_qs;
    // The text up to the requested suffix is not a number here, so counting starts again. A name
    // that merely ends after the number, as in the row above, is still continued.
    QTest::newRow("other suffix") << u"第2卷"_qs << u"章"_qs << u"第1章"_qs;
    QTest::newRow("prologue") << u"序章"_qs << u"章"_qs << u"第1章"_qs;
    QTest::newRow("empty") << QString() << u"章"_qs << u"第1章"_qs;
    QTest::newRow("only 第") << u"第章"_qs << u"章"_qs << u"第1章"_qs;
    // A negative number counts as unreadable, so the answer is 1 and not -1.
    QTest::newRow("negative") << u"第-2章"_qs << u"章"_qs << u"第1章"_qs;
    QTest::newRow("negative decimal") << u"第-2.5章"_qs << u"章"_qs << u"第1章"_qs;
    // One is added to the whole value and the fraction is kept, so 3.5 is followed by 4.5 and not
    // by 4.
    QTest::newRow("decimal") << u"第3.5章"_qs << u"章"_qs << u"第4.5章"_qs;
    QTest::newRow("decimal tenth") << u"第0.1章"_qs << u"章"_qs << u"第1.1章"_qs;
    QTest::newRow("first suffix only") << u"第2章章"_qs << u"章"_qs << u"第3章"_qs;
    QTest::newRow("text with digits") << u"番外3章"_qs << u"章"_qs << u"第1章"_qs;
}

void TestNumberUtils::getNextName()
{
    QFETCH(QString, name);
    QFETCH(QString, suffix);
    QFETCH(QString, next);
    QCOMPARE(NumberUtils::getNextName(name, suffix), next);
}

// Each row is used in both directions, so the text must be the exact form that numberToChinese
// writes and one that chineseToNumber reads back to the same number.
void TestNumberUtils::chineseNumerals_data()
{
    QTest::addColumn<qint64>("number");
    QTest::addColumn<QString>("chinese");

    QTest::newRow("0") << qint64(0) << u"零"_qs;
    QTest::newRow("1") << qint64(1) << u"一"_qs;
    QTest::newRow("10") << qint64(10) << u"十"_qs;
    QTest::newRow("11") << qint64(11) << u"十一"_qs;
    QTest::newRow("19") << qint64(19) << u"十九"_qs;
    QTest::newRow("20") << qint64(20) << u"二十"_qs;
    QTest::newRow("100") << qint64(100) << u"一百"_qs;
    QTest::newRow("101") << qint64(101) << u"一百零一"_qs;
    QTest::newRow("110") << qint64(110) << u"一百一十"_qs;
    QTest::newRow("1001") << qint64(1001) << u"一千零一"_qs;
    // A ten at the front is written 十, as for 10, but after a higher digit it is 一十. The missing
    // hundreds add one 零.
    QTest::newRow("1010") << qint64(1010) << u"一千零一十"_qs;
    QTest::newRow("10000") << qint64(10000) << u"一万"_qs;
    // Three empty places in a row give a single 零.
    QTest::newRow("10005") << qint64(10005) << u"一万零五"_qs;
    QTest::newRow("100000") << qint64(100000) << u"十万"_qs;
    QTest::newRow("120034") << qint64(120034) << u"十二万零三十四"_qs;
    QTest::newRow("1000000") << qint64(1000000) << u"一百万"_qs;
    QTest::newRow("100000005") << qint64(100000005) << u"一亿零五"_qs;
    QTest::newRow("-3") << qint64(-3) << u"负三"_qs;
}

void TestNumberUtils::chineseNumerals()
{
    QFETCH(qint64, number);
    QFETCH(QString, chinese);
    QCOMPARE(NumberUtils::numberToChinese(number), chinese);
    QCOMPARE(NumberUtils::chineseToNumber(chinese), std::optional<qint64>(number));
}

// Holds texts that have no value as well as other ways of writing a number. The value -1 is free
// as a mark for none because no row here expects a negative number; chineseNumerals has one.
void TestNumberUtils::unreadableChinese_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("expected"); // -1: none

    QTest::newRow("empty") << QString() << qint64(-1);
    QTest::newRow("prologue") << u"序"_qs << qint64(-1);
    QTest::newRow("latin") << u"abc"_qs << qint64(-1);
    QTest::newRow("unit alone") << u"百"_qs << qint64(-1);
    QTest::newRow("units out of order") << u"十百"_qs << qint64(-1);
    QTest::newRow("unit twice") << u"一十十"_qs << qint64(-1);
    QTest::newRow("digits then unit") << u"一二十"_qs << qint64(-1);
    QTest::newRow("trailing text") << u"十二 风起"_qs << qint64(-1);
    // Digits without units are read place by place, as in a year. Mixed with a unit, as in 一二十
    // above, they are refused.
    QTest::newRow("positional year") << u"二〇二四"_qs << qint64(2024);
    QTest::newRow("two thousand") << u"两千"_qs << qint64(2000);
    // A last digit straight after a unit counts in the next lower unit: 五 after 百 is 50, after 千
    // 500 and after 万 5000. With 零 between them it counts as ones, so 一百零五 is 105.
    QTest::newRow("spoken 150") << u"一百五"_qs << qint64(150);
    QTest::newRow("spoken 1500") << u"一千五"_qs << qint64(1500);
    QTest::newRow("spoken 15000") << u"一万五"_qs << qint64(15000);
    QTest::newRow("written 105") << u"一百零五"_qs << qint64(105);
    QTest::newRow("one ten") << u"一十二"_qs << qint64(12);
}

void TestNumberUtils::unreadableChinese()
{
    QFETCH(QString, text);
    QFETCH(qint64, expected);
    const auto value = NumberUtils::chineseToNumber(text);
    QCOMPARE(value, expected < 0 ? std::nullopt : std::optional<qint64>(expected));
}

// The rank is the largest power of ten strictly below the value, and never less than 0.1. An exact
// power therefore belongs to the lower rank: 100 gives 10, while 350 gives 100.
void TestNumberUtils::getRank_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("rank");

    QTest::newRow("0") << 0.0 << 0.1;
    QTest::newRow("0.5") << 0.5 << 0.1;
    QTest::newRow("1") << 1.0 << 0.1;
    QTest::newRow("1.5") << 1.5 << 1.0;
    QTest::newRow("10") << 10.0 << 1.0;
    QTest::newRow("11") << 11.0 << 10.0;
    QTest::newRow("100") << 100.0 << 10.0;
    QTest::newRow("350") << 350.0 << 100.0;
    QTest::newRow("1000") << 1000.0 << 100.0;
    QTest::newRow("1001") << 1001.0 << 1000.0;
    QTest::newRow("negative") << -50.0 << 0.1;
    // Infinity divided by ten is still infinity, so repeated scaling would not come to an end. The
    // lowest rank is expected for it.
    QTest::newRow("infinity does not hang") << std::numeric_limits<double>::infinity() << 0.1;
}

void TestNumberUtils::getRank()
{
    QFETCH(double, x);
    QFETCH(double, rank);
    QCOMPARE(NumberUtils::getRank(x), rank);
}

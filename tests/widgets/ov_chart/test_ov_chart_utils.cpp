/*
 * Checks the arithmetic behind the charts without drawing any: axis tops, steps and numbers,
 * thinned time labels, the palette and the pie sections. A slot ending in _data fills a table, and
 * the slot of the same name without the suffix then runs once per row, fetching the columns by
 * name. The rows hold plain numbers, which spotsOf turns into the labelled spots the chart
 * functions take.
 */
#include "test_ov_chart_utils.h"

#include <QTest>

#include "widgets/ov_chart/ov_chart_utils.h"

using Section = OvChartUtils::PieSection;
// QTest stores the cells of a row by meta type, so a list of sections has to be known there before
// it can be a column.
Q_DECLARE_METATYPE(QList<Section>)

namespace {

// Labels each value by its position, s0, s1 and so on, so that a label alone tells which spot it
// came from.
QList<OvSpot> spotsOf(const QList<qint64> &values)
{
    QList<OvSpot> spots;
    for (qsizetype i = 0; i < values.size(); ++i)
        spots << OvSpot{QStringLiteral("s%1").arg(i), values.at(i)};
    return spots;
}

} // namespace

// The expected top is the largest value rounded up to a round figure, never below 4, plus 0.01.
// The row of 1, 700 and 3 takes 700, goes up to 800 and expects 800.01, while 4 and 100 are round
// already and gain only the 0.01.
void TestOvChartUtils::axisTopIsRoundFigure_data()
{
    QTest::addColumn<QList<qint64>>("values");
    QTest::addColumn<double>("top");
    QTest::newRow("empty") << QList<qint64>{} << 4.01;
    QTest::newRow("0") << QList<qint64>{0} << 4.01;
    QTest::newRow("1") << QList<qint64>{1, 0} << 4.01;
    QTest::newRow("3") << QList<qint64>{3} << 4.01;
    QTest::newRow("4") << QList<qint64>{4} << 4.01;
    QTest::newRow("5") << QList<qint64>{5} << 5.01;
    QTest::newRow("10") << QList<qint64>{10, 2} << 10.01;
    QTest::newRow("11") << QList<qint64>{11} << 20.01;
    QTest::newRow("100") << QList<qint64>{100} << 100.01;
    QTest::newRow("101") << QList<qint64>{101} << 200.01;
    QTest::newRow("350") << QList<qint64>{350} << 400.01;
    QTest::newRow("700") << QList<qint64>{1, 700, 3} << 800.01;
    QTest::newRow("900") << QList<qint64>{900} << 1000.01;
    QTest::newRow("1234") << QList<qint64>{1234} << 2000.01;
    QTest::newRow("6500") << QList<qint64>{6500} << 8000.01;
    QTest::newRow("91000") << QList<qint64>{91000} << 100000.01;
    // No value is above zero, so the floor of 4 decides, just as it does for the empty list.
    QTest::newRow("negatives only") << QList<qint64>{-300, -2} << 4.01;
    // The value does not fit into an int; narrowing it on the way would give another top.
    QTest::newRow("beyond 32 bits") << QList<qint64>{7'000'000'001} << 8'000'000'000.01;
}

void TestOvChartUtils::axisTopIsRoundFigure()
{
    QFETCH(QList<qint64>, values);
    QFETCH(double, top);
    QCOMPARE(OvChartUtils::getYAxisMax(spotsOf(values)), top);
}

void TestOvChartUtils::timeLabelsThinOut_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("every");
    QTest::newRow("7 points") << 7 << 1;
    QTest::newRow("10 points") << 10 << 1;
    // Past 10 points only every 4th label stays, so 11 points show those at 0, 4 and 8. Past 50
    // points it is every 12th: 51 points show 0, 12, 24, 36 and 48.
    QTest::newRow("11 points") << 11 << 4;
    QTest::newRow("30 points") << 30 << 4;
    QTest::newRow("50 points") << 50 << 4;
    QTest::newRow("51 points") << 51 << 12;
    QTest::newRow("100 points") << 100 << 12;
}

void TestOvChartUtils::timeLabelsThinOut()
{
    QFETCH(int, count);
    QFETCH(int, every);
    // The values do not matter here, only the number of spots.
    const QList<OvSpot> spots = spotsOf(QList<qint64>(count, 1));
    for (int i = 0; i < count; ++i) {
        const QString expected = i % every == 0 ? spots.at(i).label : QString();
        QCOMPARE(OvChartUtils::getXAxisLabel(spots, i), expected);
        // The kit asks at fractional positions too; they are cut to the whole position.
        QCOMPARE(OvChartUtils::getXAxisLabel(spots, i + 0.7), expected);
    }
    // One past the end, a negative position and an empty list give an empty label rather than an
    // access outside the list.
    QCOMPARE(OvChartUtils::getXAxisLabel(spots, count), QString());
    QCOMPARE(OvChartUtils::getXAxisLabel(spots, -1), QString());
    QCOMPARE(OvChartUtils::getXAxisLabel({}, 0), QString());
}

void TestOvChartUtils::valueLabelsAreTidy_data()
{
    QTest::addColumn<double>("axisLength");
    QTest::addColumn<double>("top");
    QTest::addColumn<QList<double>>("values");
    // 162 px is the plot height of the line chart: four steps.
    QTest::newRow("floor of 4") << 162.0 << 4.01 << QList<double>{0, 1, 2, 3, 4};
    // Here the step is 2. The extra 0.01 of the top keeps the round figure 10 inside the range,
    // and the top itself is not listed.
    QTest::newRow("10") << 162.0 << 10.01 << QList<double>{0, 2, 4, 6, 8, 10};
    QTest::newRow("100") << 162.0 << 100.01 << QList<double>{0, 20, 40, 60, 80, 100};
    QTest::newRow("800") << 162.0 << 800.01 << QList<double>{0, 200, 400, 600, 800};
    QTest::newRow("2000") << 168.0 << 2000.01 << QList<double>{0, 500, 1000, 1500, 2000};
    // With two steps or fewer the range is split exactly.
    QTest::newRow("short axis") << 80.0 << 4.01 << QList<double>{0, 2.005, 4.01};
    QTest::newRow("tiny axis") << 10.0 << 5.01 << QList<double>{0, 5.01};
}

void TestOvChartUtils::valueLabelsAreTidy()
{
    QFETCH(double, axisLength);
    QFETCH(double, top);
    QFETCH(QList<double>, values);
    // The step goes straight into axisValues, so one row covers both functions together.
    const double step = OvChartUtils::axisInterval(axisLength, top);
    QCOMPARE(OvChartUtils::axisValues(top, step), values);
}

void TestOvChartUtils::axisNumbersAreShort_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("span");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0.0 << 4.01 << "0";
    // The sign of a negative zero must not reach the label.
    QTest::newRow("minus zero") << -0.0 << 4.01 << "0";
    QTest::newRow("whole") << 600.0 << 800.01 << "600";
    // With one decimal this is 2.0, and the trailing zero is dropped; the next row keeps its 2.5.
    QTest::newRow("one decimal") << 2.005 << 4.01 << "2";
    QTest::newRow("half") << 2.5 << 10.01 << "2.5";
    QTest::newRow("999") << 999.0 << 1000.01 << "999";
    QTest::newRow("1000") << 1000.0 << 2000.01 << "1K";
    QTest::newRow("1500") << 1500.0 << 2000.01 << "1.5K";
    QTest::newRow("2000") << 2000.0 << 2000.01 << "2K";
    QTest::newRow("million") << 3'000'000.0 << 4e6 << "3M";
    QTest::newRow("billion") << 1'260'000'000.0 << 2e9 << "1.3B";
    // On a span this small a second decimal is kept, since one decimal could not show 0.25.
    QTest::newRow("small span") << 0.25 << 0.5 << "0.25";
}

void TestOvChartUtils::axisNumbersAreShort()
{
    QFETCH(double, value);
    QFETCH(double, span);
    QFETCH(QString, text);
    QCOMPARE(OvChartUtils::formatAxisValue(value, span), text);
}

void TestOvChartUtils::paletteWraps()
{
    QCOMPARE(OvChartUtils::getColor(0), QColor(0xFF4481FC));
    QCOMPARE(OvChartUtils::getColor(10), QColor(0xFFC4CCD3));
    QCOMPARE(OvChartUtils::getColor(11), OvChartUtils::getColor(0));
    // The palette repeats after 11 colours: index 11 is 0 again, and -1 counts back to 10. A bare
    // % would leave -1 negative.
    QCOMPARE(OvChartUtils::getColor(-1), OvChartUtils::getColor(10));
}

void TestOvChartUtils::pieSkipsZerosAndKeepsListIndex_data()
{
    QTest::addColumn<QList<qint64>>("values");
    QTest::addColumn<QList<Section>>("sections");
    QTest::addColumn<double>("probeAngle");
    QTest::addColumn<int>("hit");
    // The total is 4, so 1 takes 90 degrees and 3 takes 270. The zero gets no section, yet the
    // others keep their list positions 1 and 2, so a probe at 200 degrees answers 2 although that
    // section is second in the result.
    QTest::newRow("zero first") << QList<qint64>{0, 1, 3} << QList<Section>{{1, 0, 90}, {2, 90, 270}} << 200.0 << 2;
    QTest::newRow("zero middle") << QList<qint64>{1, 0, 3} << QList<Section>{{0, 0, 90}, {2, 90, 270}} << 45.0 << 0;
    QTest::newRow("zero last") << QList<qint64>{3, 1, 0} << QList<Section>{{0, 0, 270}, {1, 270, 90}} << 300.0 << 1;
    // Without a section there is nothing to hit, which is reported as -1.
    QTest::newRow("all zero") << QList<qint64>{0, 0, 0} << QList<Section>{} << 10.0 << -1;
    QTest::newRow("empty") << QList<qint64>{} << QList<Section>{} << 10.0 << -1;
    QTest::newRow("one") << QList<qint64>{0, 5} << QList<Section>{{1, 0, 360}} << 359.99 << 1;
    // An angle of -90 counts as 270, which lies in the second half of the pie.
    QTest::newRow("angle past a turn") << QList<qint64>{1, 1} << QList<Section>{{0, 0, 180}, {1, 180, 180}} << -90.0
                                       << 1;
}

void TestOvChartUtils::pieSkipsZerosAndKeepsListIndex()
{
    QFETCH(QList<qint64>, values);
    QFETCH(QList<Section>, sections);
    QFETCH(double, probeAngle);
    QFETCH(int, hit);
    const QList<Section> got = OvChartUtils::pieSections(spotsOf(values));
    // Compared before the loop: a failed QCOMPARE returns, so the indexing below stays inside both
    // lists.
    QCOMPARE(got.size(), sections.size());
    for (qsizetype i = 0; i < got.size(); ++i) {
        QCOMPARE(got.at(i).index, sections.at(i).index);
        QCOMPARE(got.at(i).startAngle, sections.at(i).startAngle);
        QCOMPARE(got.at(i).sweepAngle, sections.at(i).sweepAngle);
    }
    QCOMPARE(OvChartUtils::pieSectionAt(got, probeAngle), hit);
}

void TestOvChartUtils::pieShareOfEmptyTotal()
{
    const QList<OvSpot> zeros{{QStringLiteral("a"), 0}, {QStringLiteral("b"), 0}};
    // A total of 0 cannot be divided by; the share is then given as 100.
    QCOMPARE(OvChartUtils::pieShare(zeros, 1), 100.0);
    const QList<OvSpot> spots{{QStringLiteral("a"), 1}, {QStringLiteral("b"), 0}, {QStringLiteral("c"), 2}};
    // 2 of 3 is 66.67 percent; the badge joins the label, the value with its unit and the share
    // with two decimals.
    QCOMPARE(OvChartUtils::pieBadgeText(spots, 2, QStringLiteral("字")), QStringLiteral("c 2字 66.67%"));
    QCOMPARE(OvChartUtils::pieBadgeText(spots, 1, QStringLiteral("字")), QStringLiteral("b 0字 0.00%"));
}

/*
 * Works out the numbers and texts of charts without drawing anything. For the value axis,
 * getYAxisMax() picks the top, axisInterval() the step, axisValues() the grid values and
 * formatAxisValue() their labels, each building on the one before. For pies, pieSections() lays
 * out the angles that pieSectionAt() later searches. No function keeps state, so painting and hit
 * testing can call them separately and get matching answers.
 */
#include "widgets/ov_chart/ov_chart_utils.h"

#include <array>
#include <cmath>

namespace {

constexpr std::array<QRgb, OvChartUtils::paletteSize> palette = {
    0xFF4481FC,
    0xFF62DAAB,
    0xFFFE5A5A,
    0xFFFFB81E,
    0xFF5D7092,
    0xFF5ECEFA,
    0xFFCA8622,
    0xFFBDA29A,
    0xFF6E7074,
    0xFF546570,
    0xFFC4CCD3,
};

// A label step may be up to this much smaller than the exact one, so that the 0.01 above a round axis top
// does not push the step to the next tidy value and leave the axis with two labels.
constexpr double stepSlack = 1.3;

// "2.0" becomes "2". A tiny negative such as "-0.0" first loses its tail and then its sign.
QString dropTrailingZero(QString text)
{
    if (text.endsWith(QLatin1String(".0")))
        text.chop(2);
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}

} // namespace

QColor OvChartUtils::getColor(int index)
{
    // A C++ remainder takes the sign of the dividend, so the size is added and the remainder taken
    // again; index -1 gives the last colour.
    const int i = ((index % paletteSize) + paletteSize) % paletteSize;
    return QColor::fromRgba(palette[static_cast<size_t>(i)]);
}

double OvChartUtils::getYMax(const QList<OvSpot> &spots)
{
    // Starting at 0 makes an empty or all-negative list give 0.
    qint64 max = 0;
    for (const OvSpot &spot : spots)
        max = std::max(max, spot.value);
    return static_cast<double>(max);
}

// Gives the largest power of ten strictly below x when x is above 1: 250 is divided three times,
// giving 100, while exactly 100 takes two divisions and gives 10.
double OvChartUtils::getRank(double x)
{
    int n = 0;
    while (x > 1) {
        x /= 10;
        ++n;
    }
    return n == 0 ? 0.1 : std::pow(10.0, n - 1);
}

double OvChartUtils::getYAxisMax(const QList<OvSpot> &spots)
{
    qint64 max = 0;
    for (const OvSpot &spot : spots)
        max = std::max(max, spot.value);
    double top = 4;
    // Up to 1 the rank is 0.1 and the lifted value at most 1, below the floor of 4. Above it the rank is a
    // whole power of ten, so the rest is done in whole numbers, free of rounding at any size.
    if (max > 1) {
        // A maximum of 650 has rank 100; n is rounded up to 7, then to the even 8, and the axis
        // ends at 800.01.
        const auto rank = static_cast<qint64>(getRank(static_cast<double>(max)));
        qint64 n = max / rank + (max % rank != 0 ? 1 : 0);
        // Odd multiples above 5 go up to the next even one, so the axis divides into even steps: 7 -> 8.
        if (n > 5 && n % 2 != 0)
            ++n;
        // Multiplied as doubles because the product can pass the qint64 range: 9.2e18 gives 10
        // times 1e18.
        top = std::max(top, static_cast<double>(n) * static_cast<double>(rank));
    }
    return top + 0.01;
}

QString OvChartUtils::getXAxisLabel(const QList<OvSpot> &spots, double x)
{
    if (spots.isEmpty() || !(x >= 0))
        return {};
    // A fractional position is cut down to its spot, so 3.7 reads spot 3.
    const auto i = static_cast<qsizetype>(x);
    if (i >= spots.size())
        return {};
    const qsizetype count = spots.size();
    // Sixty spots are labelled at 0, 12, 24, 36 and 48; up to ten spots keep all their labels.
    const qsizetype every = count > 50 ? 12 : count > 10 ? 4 : 1;
    if (i % every != 0)
        return {};
    return spots.at(i).label;
}

double OvChartUtils::axisInterval(double axisLength, double range)
{
    // One step per 40 of length, and at least one, so a very short axis does not divide by zero.
    const double steps = std::max(std::floor(axisLength / 40.0), 1.0);
    if (!(range > 0))
        return 1;
    const double exact = range / steps;
    // With so few steps, rounding up could pass the range: at length 60 and range 8.01 the tidy
    // step would be 10, leaving only the 0.
    if (steps <= 2)
        return exact;
    // Length 168 and range 8.01 give 4 steps of exactly 2.0025, lowered to about 1.54, so the step
    // is 2. Without the slack it would be 5.
    const double wanted = exact / stepSlack;
    // The base starts at or just below the wanted step, so the loop ends soon: for 7 the factors
    // 1, 2 and 5 fail, then the base 10 fits.
    double base = std::pow(10.0, std::floor(std::log10(wanted)));
    for (;;) {
        for (const double factor : {1.0, 2.0, 5.0}) {
            if (factor * base >= wanted)
                return factor * base;
        }
        base *= 10;
    }
}

QList<double> OvChartUtils::axisValues(double max, double step)
{
    QList<double> values;
    if (!(step > 0) || !(max >= 0))
        return values;
    for (qint64 k = 0;; ++k) {
        // Multiplying avoids the error that repeated adding would pile up. The small allowance
        // below keeps a last value that rounding lifts just above max, as 3 x 0.1 does with 0.3.
        const double v = static_cast<double>(k) * step;
        if (v > max + step * 1e-9)
            break;
        values << v;
    }
    return values;
}

QString OvChartUtils::formatAxisValue(double value, double span)
{
    // The size picks the suffix and the sign stays with the number: 1500 gives "1.5K", -2000 gives
    // "-2K".
    const double magnitude = std::abs(value);
    if (magnitude >= 1e9)
        return dropTrailingZero(QString::number(value / 1e9, 'f', 1)) + QLatin1Char('B');
    if (magnitude >= 1e6)
        return dropTrailingZero(QString::number(value / 1e6, 'f', 1)) + QLatin1Char('M');
    if (magnitude >= 1e3)
        return dropTrailingZero(QString::number(value / 1e3, 'f', 1)) + QLatin1Char('K');
    int decimals = 1;
    // A small span needs more digits to keep neighbouring labels apart: 0.05 gives 2 + 1 = 3
    // decimals.
    if (span > 0 && span < 1)
        decimals = static_cast<int>(std::ceil(-std::log10(span))) + 1;
    return dropTrailingZero(QString::number(value, 'f', decimals));
}

// Bars narrow at the same counts, above 10 and above 50, at which getXAxisLabel() thins the
// labels.
double OvChartUtils::barWidth(qsizetype count)
{
    if (count < 11)
        return 20;
    if (count <= 50)
        return 10;
    return 5;
}

QList<OvChartUtils::PieSection> OvChartUtils::pieSections(const QList<OvSpot> &spots)
{
    double total = 0;
    for (const OvSpot &spot : spots)
        total += spot.value > 0 ? static_cast<double>(spot.value) : 0.0;
    QList<PieSection> sections;
    if (!(total > 0))
        return sections;
    double start = 0;
    for (qsizetype i = 0; i < spots.size(); ++i) {
        if (spots.at(i).value <= 0)
            continue;
        const double sweep = static_cast<double>(spots.at(i).value) / total * 360.0;
        // The spot's own index is stored because skipped spots shift the positions: values 1, 0, 3
        // give index 0 with 90 degrees and index 2 with 270.
        sections << PieSection{static_cast<int>(i), start, sweep};
        start += sweep;
    }
    return sections;
}

int OvChartUtils::pieSectionAt(const QList<PieSection> &sections, double angle)
{
    if (sections.isEmpty() || !std::isfinite(angle))
        return -1;
    // fmod keeps the sign, so -30 stays -30 here and becomes 330 below.
    angle = std::fmod(angle, 360.0);
    if (angle < 0)
        angle += 360.0;
    for (const PieSection &section : sections) {
        if (angle >= section.startAngle && angle < section.startAngle + section.sweepAngle)
            return section.index;
    }
    // Rounding can leave a sliver below 360 after the last section.
    return sections.last().index;
}

double OvChartUtils::pieShare(const QList<OvSpot> &spots, int index)
{
    if (index < 0 || index >= spots.size())
        return 0;
    double total = 0;
    for (const OvSpot &spot : spots)
        total += static_cast<double>(spot.value);
    // Leaves before the division when the values sum to zero.
    if (total == 0)
        return 100;
    return static_cast<double>(spots.at(index).value) / total * 100.0;
}

QString OvChartUtils::spotText(const OvSpot &spot, const QString &unit)
{
    return spot.label + QLatin1Char(' ') + QString::number(spot.value) + unit;
}

// A spot "A" of value 1 in a total of 4 with unit "x" reads "A 1x 25.00%"; an index outside the
// list gives an empty text.
QString OvChartUtils::pieBadgeText(const QList<OvSpot> &spots, int index, const QString &unit)
{
    if (index < 0 || index >= spots.size())
        return {};
    return spotText(spots.at(index), unit) + QLatin1Char(' ') + QString::number(pieShare(spots, index), 'f', 2)
        + QLatin1Char('%');
}

#pragma once

#include <QColor>
#include <QList>
#include <QString>

#include "widgets/ov_chart/ov_spot.h"

// The chart arithmetic, kept free of painting so it can be checked without pixels.
class OvChartUtils final
{
public:
    static constexpr int paletteSize = 11;

    // One drawn pie section. Angles are degrees, clockwise, 0 at twelve o'clock.
    struct PieSection
    {
        int index = 0; // position of the spot in the caller's list
        double startAngle = 0;
        double sweepAngle = 0;

        bool operator==(const PieSection &) const = default;
    };

    // Palette entry index mod 11, the remainder taken non-negative.
    static QColor getColor(int index);
    // The largest value, at least 0; 0 for an empty list.
    static double getYMax(const QList<OvSpot> &spots);
    // The top of the value axis: the largest value lifted to a round figure (at least 4), plus 0.01 so the top
    // grid line stays inside the axis.
    static double getYAxisMax(const QList<OvSpot> &spots);
    // The label under the time axis at position x; thinned to every 4th or 12th position for long series.
    static QString getXAxisLabel(const QList<OvSpot> &spots, double x);

    // The power of ten in whose steps the axis top is lifted: 0.1 up to 1, 1 up to 10, 10 up to 100, ...
    static double getRank(double x);

    // Step between value-axis labels: about one step per 40 pixels of axis (at least one), rounded to a tidy
    // 1, 2 or 5 times a power of ten when there are more than two steps.
    static double axisInterval(double axisLength, double range);
    // The label positions 0, step, 2 step, ... up to max.
    static QList<double> axisValues(double max, double step);
    // A value-axis number: 1.5K, 2K, 3M, 1.2B, or plain with as few decimals as the span needs.
    static QString formatAxisValue(double value, double span);

    // Width of each bar: 20 below 11 bars, 10 up to 50, 5 beyond.
    static double barWidth(qsizetype count);

    // Sections of the positive values, in list order, starting at the top. Zero and negative values get no
    // section but keep their list position in `index`. All zero gives no section.
    static QList<PieSection> pieSections(const QList<OvSpot> &spots);
    // Index into spots of the section at the given clockwise angle from the top, or -1.
    static int pieSectionAt(const QList<PieSection> &sections, double angle);
    // The share of spot `index` in percent of the total; 100 when the total is 0.
    static double pieShare(const QList<OvSpot> &spots, int index);

    // "label value unit", the text of tooltips and legend entries.
    static QString spotText(const OvSpot &spot, const QString &unit);
    // "label value unit share%", the badge of a touched pie section.
    static QString pieBadgeText(const QList<OvSpot> &spots, int index, const QString &unit);

private:
    OvChartUtils() = delete;
};

#pragma once

#include <functional>

#include <QColor>
#include <QFont>
#include <QList>
#include <QMarginsF>
#include <QRectF>

#include "widgets/ov_chart/ov_spot.h"

class OvBaseTheme;
class QPainter;

// Drawing shared by the three charts: the value axis with its dashed grid, the labels under the time axis,
// the tooltip boxes. Everything is painted with QPainter so the label bands keep their fixed sizes.
class OvChartPaint final
{
public:
    static constexpr QRgb lineColor = 0xFF4481FC;
    static constexpr QRgb gridColor = 0xFFE0E0E0;
    static constexpr QRgb gridColorDark = 0xFF3A3B40;
    static constexpr QRgb tooltipColor = 0xCC000000;
    static constexpr double labelBand = 30;  // width of the value labels left of the plot
    static constexpr double bottomBand = 32; // height of the labels under the plot
    static constexpr double labelGap = 10;   // from the axis line down to the labels

    // The grid's colour in the mode shown: a light grey on light cards, a grey just above the card in dark mode.
    static QColor gridColorOf(const OvBaseTheme &roles);
    // Dashed horizontal grid lines and their numbers on the left, from 0 up to yMax.
    static void drawValueAxis(QPainter &painter, const QRectF &plot, double yMax, double gridWidth, const QFont &font,
        const QColor &textColor, const QColor &grid);
    // One label per position under the plot, centred on xAt(i), thinned by OvChartUtils::getXAxisLabel.
    static void drawTimeAxis(QPainter &painter, const QRectF &plot, const QList<OvSpot> &spots,
        const std::function<double(int)> &xAt, const QFont &font, const QColor &textColor);
    static void drawBottomBorder(QPainter &painter, const QRectF &plot, const QColor &grid);

    // Where a tooltip of the given text goes: centred on anchorX with its bottom at bottomY, at most
    // maxWidth wide with the text wrapped, moved sideways to stay within [0, areaWidth].
    static QRectF tooltipRect(const QString &text, const QFont &font, const QMarginsF &padding, double anchorX,
        double bottomY, double areaWidth, double maxWidth = 120);
    static void drawTooltip(QPainter &painter, const QRectF &rect, const QString &text, const QFont &font,
        const QMarginsF &padding, const QColor &textColor, double radius);

private:
    OvChartPaint() = delete;
};

/*
 * Paints the axes, grid lines and tooltips of charts without keeping any state: the caller passes
 * in the plot rect, fonts and colours. The drawing functions save and restore the painter, so
 * their pens and fonts do not leak into what is drawn next. A tooltip takes two calls,
 * tooltipRect() to measure and place the box and then drawTooltip() to paint it, and both need the
 * same text, font and padding.
 */
#include "widgets/ov_chart/ov_chart_paint.h"

#include <QFontMetricsF>
#include <QPainter>

#include "widgets/ov_chart/ov_chart_utils.h"
#include "widgets/ov_theme/ov_base_theme.h"

namespace {

// Shared by measuring and drawing, so that the text wraps in the box exactly as it was measured.
constexpr int tooltipFlags = Qt::AlignCenter | Qt::TextWrapAnywhere;

// Dashes and gaps stay 5 long at any width: a 0.5 pen gets a pattern of 10, and 10 x 0.5 is 5. The
// width must be above zero.
QPen dashedPen(QColor color, double width)
{
    QPen pen(color, width);
    // Dash lengths of a QPen count in pen widths.
    pen.setDashPattern({5.0 / width, 5.0 / width});
    // The default square cap would lengthen each dash by half the pen width at both ends and eat
    // into the gaps.
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

} // namespace

QColor OvChartPaint::gridColorOf(const OvBaseTheme &roles)
{
    return QColor::fromRgba(roles.isDark ? gridColorDark : gridColor);
}

void OvChartPaint::drawValueAxis(QPainter &painter, const QRectF &plot, double yMax, double gridWidth,
    const QFont &font, const QColor &textColor, const QColor &grid)
{
    // The negated test also turns away NaN, and a zero yMax would otherwise be divided by below.
    if (!(yMax > 0) || plot.height() <= 0)
        return;
    const double step = OvChartUtils::axisInterval(plot.height(), yMax);
    const QList<double> values = OvChartUtils::axisValues(yMax, step);
    painter.save();
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    for (const double v : values) {
        // Screen y grows downwards, so the value is taken off the bottom: with bottom 218, height
        // 168 and yMax 8, the value 2 lands at 176.
        const double y = plot.bottom() - v / yMax * plot.height();
        painter.setPen(dashedPen(grid, gridWidth));
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        // One text line high and centred on the grid line, ending 4 short of the plot.
        const QRectF box(plot.left() - labelBand, y - metrics.height() / 2, labelBand - 4, metrics.height());
        painter.setPen(textColor);
        painter.drawText(box, Qt::AlignRight | Qt::AlignVCenter, OvChartUtils::formatAxisValue(v, yMax));
    }
    painter.restore();
}

void OvChartPaint::drawTimeAxis(QPainter &painter, const QRectF &plot, const QList<OvSpot> &spots,
    const std::function<double(int)> &xAt, const QFont &font, const QColor &textColor)
{
    painter.save();
    painter.setFont(font);
    painter.setPen(textColor);
    const QFontMetricsF metrics(font);
    for (qsizetype i = 0; i < spots.size(); ++i) {
        const QString label = OvChartUtils::getXAxisLabel(spots, static_cast<double>(i));
        if (label.isEmpty())
            continue;
        const double width = metrics.horizontalAdvance(label) + 2;
        const QRectF box(xAt(static_cast<int>(i)) - width / 2, plot.bottom() + labelGap, width, metrics.height());
        painter.drawText(box, Qt::AlignHCenter | Qt::AlignTop, label);
    }
    painter.restore();
}

void OvChartPaint::drawBottomBorder(QPainter &painter, const QRectF &plot, const QColor &grid)
{
    painter.save();
    painter.setPen(QPen(grid, 0.5));
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    painter.restore();
}

QRectF OvChartPaint::tooltipRect(const QString &text, const QFont &font, const QMarginsF &padding, double anchorX,
    double bottomY, double areaWidth, double maxWidth)
{
    const QFontMetricsF metrics(font);
    // The limit includes the padding: 120 with 4 on each side leaves 112 for the text. The height
    // of 10000 is just room for wrapped lines, and only the size of the measured box is used.
    const double textWidth = maxWidth - padding.left() - padding.right();
    const QRectF textBox = metrics.boundingRect(QRectF(0, 0, textWidth, 10000), tooltipFlags, text);
    const double w = textBox.width() + padding.left() + padding.right();
    const double h = textBox.height() + padding.top() + padding.bottom();
    double left = anchorX - w / 2;
    // A box 100 wide anchored at 330 in an area of 360 moves from 280 to 260. The left limit comes
    // last, so a box wider than the area starts at 0.
    left = std::min(left, areaWidth - w);
    left = std::max(left, 0.0);
    return {left, bottomY - h, w, h};
}

void OvChartPaint::drawTooltip(QPainter &painter, const QRectF &rect, const QString &text, const QFont &font,
    const QMarginsF &padding, const QColor &textColor, double radius)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(tooltipColor));
    painter.drawRoundedRect(rect, radius, radius);
    painter.setFont(font);
    painter.setPen(textColor);
    painter.drawText(rect.marginsRemoved(padding), tooltipFlags, text);
    painter.restore();
}

/*
 * Draws a list of spots as a filled line over two axes and shows the tooltip of one picked point.
 * The value scale is fixed at construction, while pointAt works from the widget's current size, so
 * drawing and hit testing agree after a resize. The mouse handlers do not paint: they write an
 * index to m_showingIndicators, whose change signal requests a repaint, and paintEvent reads the
 * index back. Colours are those stored by the latest onBuild.
 */
#include "widgets/ov_chart/ov_line_chart.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "widgets/ov_chart/ov_chart_paint.h"
#include "widgets/ov_chart/ov_chart_utils.h"
#include "widgets/ov_theme/ov_font_utils.h"

namespace {

constexpr QRgb fillTop = 0x554481FC;
constexpr QRgb fillBottom = 0x55FFFFFF;
// On a dark card the fill fades out in its own blue: towards white it would end in a grey slab.
constexpr QRgb fillBottomDark = 0x004481FC;

} // namespace

// The axis top is computed from m_spots because the parameter has already been moved from. This
// relies on m_spots being declared before m_yAxisMax in the class.
OvLineChart::OvLineChart(QList<OvSpot> spots, QWidget *parent)
    : OvStatelessView(parent)
    , m_spots(std::move(spots))
    , m_yAxisMax(OvChartUtils::getYAxisMax(m_spots))
    , m_showingIndicators(new ObservableList<int>(this))
{
    setFixedHeight(boxHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(m_showingIndicators, &ObservableBase::changed, this, qOverload<>(&QWidget::update));
}

QSize OvLineChart::sizeHint() const
{
    return {360, boxHeight};
}

QRectF OvLineChart::plotArea() const
{
    const QRectF box = QRectF(rect()).adjusted(10, 36, -22, 0);
    return box.adjusted(OvChartPaint::labelBand, 20, 0, -OvChartPaint::bottomBand);
}

// Three spots land at 0, 1/2 and 1 of the plot width. A single spot is centred, which also avoids
// a division by size - 1 = 0.
double OvLineChart::xAt(int index) const
{
    const QRectF plot = plotArea();
    if (m_spots.size() <= 1)
        return plot.center().x();
    return plot.left() + plot.width() * index / static_cast<double>(m_spots.size() - 1);
}

// The value is clamped to the axis, so a negative one sits on the baseline. With an axis top of
// 4.01, a value of 2 lies about halfway up. An index outside the list reads as value 0.
QPointF OvLineChart::pointAt(int index) const
{
    const QRectF plot = plotArea();
    const double v = std::clamp(static_cast<double>(m_spots.value(index).value), 0.0, m_yAxisMax);
    return {xAt(index), plot.bottom() - v / m_yAxisMax * plot.height()};
}

QWidget *OvLineChart::onBuild()
{
    m_colors = colors();
    update();
    return nullptr;
}

void OvLineChart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const OvBaseTheme &roles = m_colors;
    const QRectF plot = plotArea();
    const QFont labelFont = OvFontUtils::px(11);

    const QColor grid = OvChartPaint::gridColorOf(roles);
    OvChartPaint::drawValueAxis(painter, plot, m_yAxisMax, 0.5, labelFont, roles.text99, grid);
    OvChartPaint::drawTimeAxis(
        painter, plot, m_spots, [this](int i) { return xAt(i); }, labelFont, roles.text99);
    OvChartPaint::drawBottomBorder(painter, plot, grid);

    painter.setRenderHint(QPainter::Antialiasing);
    if (m_spots.size() >= 2) {
        QPainterPath line;
        line.moveTo(pointAt(0));
        for (int i = 1; i < m_spots.size(); ++i)
            line.lineTo(pointAt(i));
        // The fill is a copy of the line, closed along the baseline. The line itself stays open,
        // so its stroke adds no sides or base.
        QPainterPath area = line;
        area.lineTo(xAt(static_cast<int>(m_spots.size() - 1)), plot.bottom());
        area.lineTo(xAt(0), plot.bottom());
        area.closeSubpath();
        QLinearGradient gradient(plot.topLeft(), plot.bottomLeft());
        gradient.setColorAt(0, QColor::fromRgba(fillTop));
        gradient.setColorAt(1, QColor::fromRgba(roles.isDark ? fillBottomDark : fillBottom));
        painter.fillPath(area, gradient);
        painter.strokePath(
            line, QPen(QColor::fromRgba(OvChartPaint::lineColor), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    }

    if (m_showingIndicators->isEmpty())
        return;
    const int index = m_showingIndicators->at(0);
    // showingIndicators() hands the list out for writing, so the index is checked before at() uses
    // it.
    if (index < 0 || index >= m_spots.size())
        return;
    const QPointF point = pointAt(index);
    QPen indicator(roles.borderCC, 1);
    // Dash lengths are counted in pen widths, which makes them 5 pixels here.
    indicator.setDashPattern({5, 5});
    painter.setPen(indicator);
    painter.drawLine(QPointF(point.x(), plot.bottom()), QPointF(point.x(), plot.top()));

    painter.setPen(QPen(QColor::fromRgba(OvChartPaint::lineColor), 1.5));
    painter.setBrush(Qt::white);
    painter.drawEllipse(point, 4, 4);

    // A margin of -5: the box reaches 5 below the point, over the upper half of its dot.
    const QFont tipFont = OvFontUtils::scaled(12);
    const QMarginsF padding(5, 3, 5, 3);
    const QString text = OvChartUtils::spotText(m_spots.at(index), m_unit);
    const QRectF tip = OvChartPaint::tooltipRect(text, tipFont, padding, point.x(), point.y() + 5, width());
    OvChartPaint::drawTooltip(painter, tip, text, tipFont, padding, roles.textFF, 4);
}

// Compares distances along x only. Because of the <=, a distance of exactly touchDistance still
// counts and a tie goes to the later point: with points at 100 and 200, x = 150 picks the second.
// When no point is near enough, the current tooltip stays.
void OvLineChart::showNearest(double x)
{
    int best = -1;
    double bestDistance = touchDistance;
    for (int i = 0; i < m_spots.size(); ++i) {
        const double distance = std::abs(xAt(i) - x);
        if (distance <= bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    if (best < 0)
        return;
    m_showingIndicators->assign({best});
}

void OvLineChart::mousePressEvent(QMouseEvent *event)
{
    if (!plotArea().contains(event->position())) {
        if (!m_showingIndicators->isEmpty())
            m_showingIndicators->clear();
        return;
    }
    showNearest(event->position().x());
}

// There is no plot check as in mousePressEvent, so a drag that leaves the plot keeps following x.
void OvLineChart::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() & Qt::LeftButton)
        showNearest(event->position().x());
}

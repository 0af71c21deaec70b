/*
 * Draws a bar chart and lets the user pick a bar with the mouse. The spots and the axis top are
 * set in the constructor; positions are worked out from them and the current widget size on
 * demand, so painting and hit testing agree after a resize. Mouse events set the touched index,
 * its change signal requests a repaint, and the paint handler draws axes, bars and tooltip in that
 * order.
 */
#include "widgets/ov_chart/ov_bar_chart.h"

#include <QMouseEvent>
#include <QPainter>

#include "widgets/ov_chart/ov_chart_paint.h"
#include "widgets/ov_chart/ov_chart_utils.h"
#include "widgets/ov_theme/ov_font_utils.h"

namespace {

QList<OvSpot> withPlaceholder(QList<OvSpot> spots)
{
    if (spots.isEmpty())
        spots.append(OvSpot{});
    return spots;
}

} // namespace

// m_yAxisMax is computed from m_spots, so m_spots must stay declared before it in the class.
OvBarChart::OvBarChart(QList<OvSpot> spots, QWidget *parent)
    : OvStatelessView(parent)
    , m_spots(withPlaceholder(std::move(spots)))
    , m_yAxisMax(OvChartUtils::getYAxisMax(m_spots))
    , m_touchedIndex(new Observable<int>(-1, this))
{
    setFixedHeight(boxHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(m_touchedIndex, &ObservableBase::changed, this, qOverload<>(&QWidget::update));
}

QSize OvBarChart::sizeHint() const
{
    return {360, boxHeight};
}

// A 360 x 250 widget leaves x 40 to 338 and y 50 to 218: the margins come off first, then the
// bands for the labels.
QRectF OvBarChart::plotArea() const
{
    const QRectF box = QRectF(rect()).adjusted(10, 50, -22, 0);
    return box.adjusted(OvChartPaint::labelBand, 0, 0, -OvChartPaint::bottomBand);
}

double OvBarChart::xAt(int index) const
{
    // Bars spread evenly: the same space before the first, between each two and after the last.
    const QRectF plot = plotArea();
    const auto count = static_cast<double>(m_spots.size());
    const double w = OvChartUtils::barWidth(m_spots.size());
    const double gap = std::max(0.0, (plot.width() - count * w) / (count + 1));
    // Three bars of 20 in a plot 298 wide leave gaps of 59.5, so bar 0 is centred 69.5 from the
    // left edge.
    return plot.left() + gap * (index + 1) + w * (index + 0.5);
}

QRectF OvBarChart::barRect(int index) const
{
    const QRectF plot = plotArea();
    const double w = OvChartUtils::barWidth(m_spots.size());
    // Clamping keeps the bar inside the plot; a negative value gives a height of 0. The division
    // is sound because getYAxisMax() never returns less than 4.01.
    const double v = std::clamp(static_cast<double>(m_spots.value(index).value), 0.0, m_yAxisMax);
    const double h = v / m_yAxisMax * plot.height();
    return {xAt(index) - w / 2, plot.bottom() - h, w, h};
}

int OvBarChart::barAt(double x) const
{
    // A bar 20 wide answers up to 15 from its centre. Where widened columns overlap, the lower
    // index wins.
    const double half = OvChartUtils::barWidth(m_spots.size()) / 2 + hitSlack;
    for (int i = 0; i < m_spots.size(); ++i) {
        if (std::abs(xAt(i) - x) <= half)
            return i;
    }
    return -1;
}

QWidget *OvBarChart::onBuild()
{
    m_colors = colors();
    update();
    return nullptr;
}

void OvBarChart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const OvBaseTheme &roles = m_colors;
    const QRectF plot = plotArea();
    const QFont labelFont = OvFontUtils::px(11);

    const QColor grid = OvChartPaint::gridColorOf(roles);
    OvChartPaint::drawValueAxis(painter, plot, m_yAxisMax, 1, labelFont, roles.text99, grid);
    OvChartPaint::drawTimeAxis(
        painter, plot, m_spots, [this](int i) { return xAt(i); }, labelFont, roles.text99);
    OvChartPaint::drawBottomBorder(painter, plot, grid);

    for (int i = 0; i < m_spots.size(); ++i)
        painter.fillRect(barRect(i), QColor::fromRgba(OvChartPaint::lineColor));

    const int index = m_touchedIndex->value();
    // touchedIndex() hands out a changeable reference, so the index can hold a value that no bar
    // has.
    if (index < 0 || index >= m_spots.size())
        return;
    const QRectF bar = barRect(index);
    const QFont tipFont = OvFontUtils::px(12);
    const QMarginsF padding(4, 4, 4, 0);
    const QString text = OvChartUtils::spotText(m_spots.at(index), m_unit);
    QRectF tip = OvChartPaint::tooltipRect(text, tipFont, padding, bar.center().x(), bar.top() - 16, width());
    // A tooltip that would stick out at the top goes below the bar's top instead: with the top at
    // 50 and a tip 40 high, it would start at -6 and moves to 66.
    if (tip.top() < 0)
        tip.moveTop(bar.top() + 16);
    OvChartPaint::drawTooltip(painter, tip, text, tipFont, padding, roles.textFF, 4);
}

void OvBarChart::mousePressEvent(QMouseEvent *event)
{
    // Only a press outside the plot clears the tooltip; one between two bars leaves it as it is.
    if (!plotArea().contains(event->position())) {
        m_touchedIndex->set(-1);
        return;
    }
    const int bar = barAt(event->position().x());
    if (bar >= 0)
        m_touchedIndex->set(bar);
}

void OvBarChart::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    // Only x is tested, so a drag keeps following the bars after the pointer leaves the plot
    // upwards or downwards.
    const int bar = barAt(event->position().x());
    if (bar >= 0)
        m_touchedIndex->set(bar);
}

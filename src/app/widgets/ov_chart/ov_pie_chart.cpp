/*
 * Paints a pie of the positive spots, a wrapped legend of all spots and a badge on the touched
 * section. The pointer position is turned into an index by sectionAt and stored in m_touchedIndex;
 * its change signal starts an animation that moves the radii in m_radius towards targetRadius,
 * repainting at each step. Hit testing and painting both read radiusOf, so they agree while a
 * section is still growing. Legend geometry comes from layoutLegend alone, which serves both the
 * height calculation and the painting.
 */
#include "widgets/ov_chart/ov_pie_chart.h"

#include <cmath>
#include <numbers>

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include "widgets/ov_chart/ov_chart_paint.h"
#include "widgets/ov_theme/ov_font_utils.h"

namespace {

constexpr double left = 10;
constexpr double top = 10;
// Narrows the pie's box but not the legend: at width 360 the pie is centred at x = 172, while
// legend rows may run to 350.
constexpr double right = 26;
constexpr double legendGap = 15;
constexpr double entrySpacing = 12;
constexpr double lineSpacing = 10;
constexpr double dotSize = 10;
constexpr double dotGap = 2;
constexpr double sectionSpace = 1;

// Unit vector of a clockwise angle from twelve o'clock, y pointing down.
QPointF direction(double degrees)
{
    const double rad = degrees * std::numbers::pi / 180.0;
    return {std::sin(rad), -std::cos(rad)};
}

// n is perpendicular to the direction and half of sectionSpace long, so the strip is sectionSpace
// wide and centred on the ray. At 0 degrees the direction is (0, -1) and n is (0.5, 0).
QPainterPath gapStrip(QPointF center, double degrees, double length)
{
    const QPointF u = direction(degrees);
    const QPointF n(-u.y() * sectionSpace / 2, u.x() * sectionSpace / 2);
    QPainterPath strip;
    strip.moveTo(center + n);
    strip.lineTo(center + n + u * length);
    strip.lineTo(center - n + u * length);
    strip.lineTo(center - n);
    strip.closeSubpath();
    return strip;
}

} // namespace

OvPieChart::OvPieChart(QList<OvSpot> spots, QWidget *parent)
    : OvStatelessView(parent)
    , m_spots(std::move(spots))
    , m_sections(OvChartUtils::pieSections(m_spots))
    , m_touchedIndex(new Observable<int>(-1, this))
    , m_chartHeight(new Observable<double>(180, this))
    , m_animation(new QVariantAnimation(this))
{
    // Without tracking, move events would arrive only while a button is held, and hovering would
    // do nothing.
    setMouseTracking(true);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // The animation step walks the keys of m_radius, so each section needs its entry here.
    // targetRadius reads m_touchedIndex and m_chartHeight, which must exist by now.
    for (const auto &section : m_sections)
        m_radius.insert(section.index, targetRadius(section.index));

    m_animation->setDuration(animationMs);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        const double t = value.toDouble();
        // Moves each radius from its snapshot towards the current target. Going from 90 to 100, t
        // = 0.5 gives 95; t already includes the easing.
        for (auto it = m_radius.begin(); it != m_radius.end(); ++it) {
            const double from = m_radiusFrom.value(it.key(), it.value());
            it.value() = from + (targetRadius(it.key()) - from) * t;
        }
        update();
    });
    connect(m_touchedIndex, &ObservableBase::changed, this, &OvPieChart::animateRadii);
    // A new height changes heightForWidth as well as the radii, so the layout has to be told too.
    connect(m_chartHeight, &ObservableBase::changed, this, [this] {
        updateGeometry();
        animateRadii();
    });
}

QSize OvPieChart::sizeHint() const
{
    return {360, heightForWidth(360)};
}

// The result is the lower edge of the pie's box or of the lowest legend entry, rounded up so that
// no fraction is cut off. With no spots and a chart height of 180 it is 190.
int OvPieChart::heightForWidth(int width) const
{
    const QList<QRectF> rects = layoutLegend(width);
    double bottom = top + m_chartHeight->value();
    if (!rects.isEmpty()) {
        for (const QRectF &r : rects)
            bottom = std::max(bottom, r.bottom());
    }
    return static_cast<int>(std::ceil(bottom));
}

void OvPieChart::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateGeometry();
}

QPointF OvPieChart::pieCenter() const
{
    const double boxWidth = std::max(0.0, width() - left - right);
    return {left + boxWidth / 2, top + m_chartHeight->value() / 2};
}

// At a height of 180 the radius is 90, or 100 when touched.
double OvPieChart::targetRadius(int index) const
{
    const double h = m_chartHeight->value();
    return index == m_touchedIndex->value() ? h / 1.8 : h / 2;
}

double OvPieChart::radiusOf(int index) const
{
    return m_radius.value(index, targetRadius(index));
}

// The snapshot is taken before start(), since starting may deliver the first step at once, and
// that step reads m_radiusFrom. Starting from the current radii lets a change in mid-animation
// continue without a jump.
void OvPieChart::animateRadii()
{
    m_animation->stop();
    m_radiusFrom = m_radius;
    m_animation->start();
    update();
}

// Swapping and negating the arguments of atan2 gives a clockwise angle from the top: straight
// right is 90, straight left is -90 rather than 270. The distance is then checked against the
// section's own current radius, so a grown section is hit out to its grown edge.
int OvPieChart::sectionAt(const QPointF &pos) const
{
    const QPointF d = pos - pieCenter();
    const double angle = std::atan2(d.x(), -d.y()) * 180.0 / std::numbers::pi;
    const int index = OvChartUtils::pieSectionAt(m_sections, angle);
    if (index < 0)
        return -1;
    return std::hypot(d.x(), d.y()) <= radiusOf(index) ? index : -1;
}

double OvPieChart::legendTop() const
{
    return top + m_chartHeight->value() + legendGap;
}

// Places entries left to right and wraps when the next would pass the end. At width 360 the end is
// 350, so entries 100, 100 and 150 wide start at 10, 122 and, since 234 + 150 is too far, at 10 in
// the next row. The font must match the legend font in paintEvent.
QList<QRectF> OvPieChart::layoutLegend(double width) const
{
    const QFontMetricsF metrics(OvFontUtils::px(12));
    const double lineHeight = std::max(dotSize, metrics.height());
    // The legend keeps the pie's space on the left, and as much on the right.
    const double end = std::max(left + 1, width - left);
    QList<QRectF> rects;
    double x = left;
    double y = legendTop();
    for (const OvSpot &spot : m_spots) {
        const double w = dotSize + dotGap + metrics.horizontalAdvance(OvChartUtils::spotText(spot, m_unit)) + 1;
        // The x > left test keeps an entry wider than a whole row from wrapping and leaving an
        // empty row; its rectangle is cut to the row instead.
        if (x > left && x + w > end) {
            x = left;
            y += lineHeight + lineSpacing;
        }
        rects << QRectF(x, y, std::min(w, end - x), lineHeight);
        x += w + entrySpacing;
    }
    return rects;
}

QList<QRectF> OvPieChart::legendRects() const
{
    return layoutLegend(width());
}

QWidget *OvPieChart::onBuild()
{
    m_colors = colors();
    update();
    return nullptr;
}

void OvPieChart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const OvBaseTheme &roles = m_colors;
    const QPointF center = pieCenter();

    QPainterPath gaps;
    // A lone section has no neighbour, and a strip would cut a slit into the full disc. The strips
    // are as long as the chart height, which exceeds even the touched radius, so they reach past
    // the rim.
    if (m_sections.size() > 1) {
        const double reach = m_chartHeight->value();
        for (const auto &section : m_sections)
            gaps.addPath(gapStrip(center, section.startAngle, reach));
    }
    for (const auto &section : m_sections) {
        const double r = radiusOf(section.index);
        QPainterPath slice;
        slice.moveTo(center);
        // Qt counts degrees anticlockwise from three o'clock.
        slice.arcTo(QRectF(center.x() - r, center.y() - r, 2 * r, 2 * r), 90 - section.startAngle, -section.sweepAngle);
        slice.closeSubpath();
        if (!gaps.isEmpty())
            slice = slice.subtracted(gaps);
        // The colour follows the list position, not the section's rank, so it matches the legend
        // dot when zero values were skipped.
        painter.fillPath(slice, OvChartUtils::getColor(section.index));
    }

    const int touched = m_touchedIndex->value();
    // Runs after all slices are filled, so no later slice covers the badge. An index of -1 matches
    // no section.
    for (const auto &section : m_sections) {
        if (section.index != touched)
            continue;
        const QString text = OvChartUtils::pieBadgeText(m_spots, touched, m_unit);
        const QFont badgeFont = OvFontUtils::px(13);
        const QFontMetricsF metrics(badgeFont);
        const QSizeF size(metrics.horizontalAdvance(text) + 24 + 1, metrics.height() + 6);
        // The badge is centred on the section's middle angle at half its current radius, so it
        // moves along with the animation.
        const QPointF at = center + direction(section.startAngle + section.sweepAngle / 2) * radiusOf(touched) * 0.5;
        const QRectF badge(at.x() - size.width() / 2, at.y() - size.height() / 2, size.width(), size.height());
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(OvChartPaint::tooltipColor));
        painter.drawRoundedRect(badge, 3, 3);
        painter.setFont(badgeFont);
        painter.setPen(roles.textFF);
        painter.drawText(badge, Qt::AlignCenter, text);
    }

    const QFont legendFont = OvFontUtils::px(12);
    painter.setFont(legendFont);
    const QList<QRectF> rects = legendRects();
    for (int i = 0; i < rects.size(); ++i) {
        const QRectF &r = rects.at(i);
        painter.setPen(Qt::NoPen);
        painter.setBrush(OvChartUtils::getColor(i));
        painter.drawEllipse(QRectF(r.left(), r.center().y() - dotSize / 2, dotSize, dotSize));
        painter.setPen(roles.text33);
        painter.drawText(r.adjusted(dotSize + dotGap, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
            OvChartUtils::spotText(m_spots.at(i), m_unit));
    }
}

void OvPieChart::mousePressEvent(QMouseEvent *event)
{
    m_touchedIndex->set(sectionAt(event->position()));
}

void OvPieChart::mouseMoveEvent(QMouseEvent *event)
{
    m_touchedIndex->set(sectionAt(event->position()));
}

// No move events follow once the pointer has left, so the touched section has to be reset here.
void OvPieChart::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    m_touchedIndex->set(-1);
}

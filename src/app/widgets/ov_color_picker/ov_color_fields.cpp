/*
 * Two custom-painted fields that together edit an HSV colour: one for saturation and value, one
 * for hue. Each turns a pointer position into numbers with pick and reports them through picked,
 * without changing its own m_color. The ring or thumb therefore moves only when the owner answers
 * with setColor, which repaints but emits nothing, so the round trip cannot loop.
 */
#include "widgets/ov_color_picker/ov_color_fields.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
// The outer ring reaches 7.5 plus half its pen, 8 in all, and so stays within the widget at the
// left and right edges.
constexpr qreal areaPadding = 8;
constexpr qreal areaRadius = 8;
constexpr qreal trackInset = 15;
constexpr qreal trackHeight = 10;
} // namespace

OvColorArea::OvColorArea(QWidget *parent)
    : QWidget(parent)
{
    setCursor(Qt::CrossCursor);
}

void OvColorArea::setColor(const OvHsvColor &color)
{
    m_color = color;
    update();
}

QRectF OvColorArea::field() const
{
    return QRectF(rect()).adjusted(areaPadding, 0, -areaPadding, 0);
}

// Clamping lets a drag continue outside the field, and an empty field gives 0 instead of dividing
// by zero. In a field 100 wide and 160 high, a point 50 from the left and 40 from the top gives
// saturation 0.5 and value 0.75.
std::pair<double, double> OvColorArea::pick(QPointF point) const
{
    const QRectF f = field();
    const double s = f.width() > 0 ? qBound(0.0, (point.x() - f.left()) / f.width(), 1.0) : 0;
    const double v = f.height() > 0 ? qBound(0.0, 1 - (point.y() - f.top()) / f.height(), 1.0) : 0;
    return {s, v};
}

QPointF OvColorArea::pointOf(const OvHsvColor &color) const
{
    const QRectF f = field();
    return QPointF(f.left() + color.saturation * f.width(), f.top() + (1 - color.value) * f.height());
}

void OvColorArea::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF f = field();
    QPainterPath shape;
    shape.addRoundedRect(f, areaRadius, areaRadius);
    QLinearGradient saturation(f.topLeft(), f.topRight());
    saturation.setColorAt(0, Qt::white);
    saturation.setColorAt(1, OvHsvColor{m_color.hue, 1, 1, 1}.toColor());
    p.fillPath(shape, saturation);
    // Black with opacity 1 - value over the white-to-hue gradient gives the HSV colour. For red at
    // saturation and value 0.5, the first layer is about (255, 128, 128) and the second halves it
    // to (128, 64, 64).
    QLinearGradient value(f.topLeft(), f.bottomLeft());
    value.setColorAt(0, QColor(0, 0, 0, 0));
    value.setColorAt(1, Qt::black);
    p.fillPath(shape, value);
    const QPointF at = pointOf(m_color);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, 2));
    p.drawEllipse(at, 6, 6);
    // The dark outer ring keeps the marker visible where the white one would vanish on light
    // colours.
    p.setPen(QPen(QColor(0, 0, 0, 90), 1));
    p.drawEllipse(at, 7.5, 7.5);
}

void OvColorArea::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    const auto [s, v] = pick(event->position());
    Q_EMIT picked(s, v);
}

void OvColorArea::mouseMoveEvent(QMouseEvent *event)
{
    // A move event carries no button of its own, so the held buttons are tested instead.
    if (!(event->buttons() & Qt::LeftButton))
        return QWidget::mouseMoveEvent(event);
    const auto [s, v] = pick(event->position());
    Q_EMIT picked(s, v);
}

OvHueSlider::OvHueSlider(QWidget *parent)
    : QWidget(parent)
{ }

void OvHueSlider::setColor(const OvHsvColor &color)
{
    m_color = color;
    update();
}

QRectF OvHueSlider::track() const
{
    return QRectF(trackInset, (height() - trackHeight) / 2, qMax<qreal>(0, width() - 2 * trackInset), trackHeight);
}

// The right end gives 360 rather than 0, and xOf maps that back to the right end, so the thumb
// does not jump to the left.
double OvHueSlider::pick(qreal x) const
{
    const QRectF t = track();
    return t.width() > 0 ? qBound(0.0, (x - t.left()) / t.width(), 1.0) * 360.0 : 0;
}

qreal OvHueSlider::xOf(double hue) const
{
    const QRectF t = track();
    return t.left() + qBound(0.0, hue / 360.0, 1.0) * t.width();
}

void OvHueSlider::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF t = track();
    QLinearGradient hues(t.topLeft(), t.topRight());
    // Stops lie 60 degrees apart; between two of them a single RGB channel changes linearly, so
    // the gradient matches the hue circle. i % 6 makes the last stop red again.
    for (int i = 0; i <= 6; ++i)
        hues.setColorAt(i / 6.0, QColor::fromHsvF(float(i % 6) / 6.0f, 1, 1));
    QPainterPath shape;
    shape.addRoundedRect(t, t.height() / 2, t.height() / 2);
    p.fillPath(shape, hues);
    const QPointF at(xOf(m_color.hue), height() / 2.0);
    p.setPen(QPen(QColor(0, 0, 0, 60), 1));
    p.setBrush(Qt::white);
    p.drawEllipse(at, 9, 9);
}

void OvHueSlider::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    Q_EMIT picked(pick(event->position().x()));
}

void OvHueSlider::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return QWidget::mouseMoveEvent(event);
    Q_EMIT picked(pick(event->position().x()));
}

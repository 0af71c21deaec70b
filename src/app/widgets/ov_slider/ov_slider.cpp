/*
 * Turns pointer positions into values of a range and paints the current value as a track with a
 * thumb. Press, move and release go through moveTo, which takes the snapped value from valueAt and
 * signals when it differs from the shown one; painting goes the other way, from value to position
 * through thumbX. Both directions rest on trackRect, so the thumb stays under the pointer only
 * while they share that geometry.
 */
#include "widgets/ov_slider/ov_slider.h"

#include <cmath>

#include <QMouseEvent>
#include <QPainter>

#include "widgets/ov_theme/ov_theme_utils.h"

namespace {
constexpr QRgb inactiveTrack = 0xFFEEEEEE;
constexpr QRgb darkThumb = 0xFFCCCCCC;
} // namespace

OvSlider::OvSlider(double value, double minimum, double maximum, int divisions, QWidget *parent)
    : QWidget(parent)
    , m_value(value)
    , m_minimum(minimum)
    , m_maximum(maximum)
    , m_divisions(divisions)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(&OvThemeUtils::appTheme(), &ObservableBase::changed, this, qOverload<>(&QWidget::update));
}

void OvSlider::setValue(double value)
{
    if (value == m_value)
        return;
    // Kept as given, even outside the range: thumbX bounds the position, not the value.
    m_value = value;
    update();
}

QSize OvSlider::sizeHint() const
{
    return QSize(120, 20);
}

QSize OvSlider::minimumSizeHint() const
{
    return QSize(20, 20);
}

QRectF OvSlider::trackRect() const
{
    // The thumb's radius of room at both ends, so the thumb stays whole at the extremes.
    const qreal inset = thumbShape().radius;
    return QRectF(inset, (height() - trackHeight) / 2, qMax<qreal>(0, width() - 2 * inset), trackHeight);
}

qreal OvSlider::thumbX(double value) const
{
    const QRectF track = trackRect();
    const double span = m_maximum - m_minimum;
    // An empty or reversed range puts the thumb at the minimum instead of dividing by zero.
    double t = span > 0 ? (value - m_minimum) / span : 0;
    t = qBound(0.0, t, 1.0);
    if (layoutDirection() == Qt::RightToLeft)
        t = 1 - t;
    return track.left() + t * track.width();
}

double OvSlider::valueAt(qreal x) const
{
    const QRectF track = trackRect();
    double t = track.width() > 0 ? (x - track.left()) / track.width() : 0;
    t = qBound(0.0, t, 1.0);
    // Has to mirror just as thumbX does, or a right-to-left drag would move the thumb away from
    // the pointer.
    if (layoutDirection() == Qt::RightToLeft)
        t = 1 - t;
    if (m_divisions <= 0)
        return m_minimum + t * (m_maximum - m_minimum);
    // Example: 120 wide, the track runs from 4.5 to 115.5, so x = 60 gives t = 0.5; with 10
    // divisions that is step 5.
    return stepValue(int(std::lround(t * m_divisions)));
}

double OvSlider::stepValue(int step) const
{
    const double span = m_maximum - m_minimum;
    const double value = m_minimum + step * span / m_divisions;
    // Steps of a decimal size (0.01, 0.5) give the decimal number itself: 7 steps of 0.01 are 0.07, where the
    // product alone comes out as 0.06999999999999999.
    for (double scale = 1; scale <= 1e6; scale *= 10) {
        // Seeks the smallest power of ten that makes the step size whole: 0.5 fails at scale 1 and
        // passes at 10 as 5.
        const double steps = span / m_divisions * scale;
        if (std::abs(steps - std::round(steps)) < 1e-9 * scale)
            return std::round(value * scale) / scale;
    }
    // A step size such as 1/3 is whole at no scale tried, so the plain product is returned.
    return value;
}

OvSliderThumbShape OvSlider::thumbShape() const
{
    const OvBaseTheme theme = OvThemeUtils::getColors(this);
    return OvSliderThumbShape{4.5, theme.isDark ? QColor::fromRgba(darkThumb) : QColor(Qt::white), theme.theme};
}

OvRoundedRectSliderTrackShape::Colors OvSlider::trackColors() const
{
    const OvBaseTheme theme = OvThemeUtils::getColors(this);
    // The light track on light cards; on dark ones the dark mode's button grey.
    return {theme.theme, theme.isDark ? theme.buttonEE : QColor::fromRgba(inactiveTrack)};
}

void OvSlider::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const qreal x = thumbX(m_value);
    OvRoundedRectSliderTrackShape::paint(painter, trackRect(), x, trackColors(), layoutDirection() == Qt::RightToLeft);
    thumbShape().paint(painter, QPointF(x, height() / 2.0));
}

void OvSlider::moveTo(qreal x)
{
    const double value = valueAt(x);
    if (value == m_value)
        return;
    // Stored before the signal, so a handler that calls setValue with the reported value changes
    // nothing.
    m_value = value;
    update();
    Q_EMIT valueChanged(value);
}

void OvSlider::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    event->accept();
    m_dragging = true;
    moveTo(event->position().x());
}

void OvSlider::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    event->accept();
    moveTo(event->position().x());
}

void OvSlider::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_dragging || event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    moveTo(event->position().x());
    // Cleared between the two signals: handlers of the last valueChanged still see isDragging()
    // true, those of changeEnded see false.
    m_dragging = false;
    Q_EMIT changeEnded(m_value);
}

/*
 * Paints a rounded track and a round thumb directly from m_value, without child widgets or
 * animation. A left release inside hands the opposite value to the callback and leaves m_value
 * alone, so after construction setValue is the one way to move the thumb.
 */
#include "widgets/ov_switch/ov_switch.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
// The light theme's track when off (the toolkit's default).
constexpr QRgb lightOffTrack = 0xFFE4E4E4;
constexpr QRgb darkOffTrack = 0xFF555555;
} // namespace

OvSwitch::OvSwitch(bool value, std::function<void(bool)> onChanged, QWidget *parent)
    : OvStatelessView(parent)
    , m_value(value)
    , m_onChanged(std::move(onChanged))
{
    setFixedSize(trackWidth, trackHeight);
    setCursor(Qt::PointingHandCursor);
}

void OvSwitch::setValue(bool value)
{
    if (value == m_value)
        return;
    m_value = value;
    update();
}

QColor OvSwitch::trackColor() const
{
    const OvBaseTheme theme = colors();
    if (m_value)
        return theme.theme;
    return QColor::fromRgba(theme.isDark ? darkOffTrack : lightOffTrack);
}

qreal OvSwitch::opacity() const
{
    return colors().imageOpacity;
}

QWidget *OvSwitch::onBuild()
{
    colors();
    // The picture comes from paintEvent, not from a built child, so a rebuild has to ask for a
    // repaint.
    update();
    return nullptr;
}

void OvSwitch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(opacity());
    // Half a pixel in on each side: 27 by 17 gives a track of 26 by 16, a thumb of 12, and x = 2.5
    // when off, 12.5 when on.
    const QRectF track = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = track.height() / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(trackColor());
    painter.drawRoundedRect(track, radius, radius);
    // One thumb size on and off.
    const qreal thumb = track.height() - 4;
    const qreal x = m_value ? track.right() - 2 - thumb : track.left() + 2;
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(x, track.top() + 2, thumb, thumb));
}

void OvSwitch::mouseReleaseEvent(QMouseEvent *event)
{
    // Letting go outside the switch cancels the click.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) {
        OvStatelessView::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    if (m_onChanged)
        m_onChanged(!m_value);
}

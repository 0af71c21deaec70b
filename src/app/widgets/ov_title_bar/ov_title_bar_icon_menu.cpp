/*
 * Paints a tinted icon as a button and reports a tap on release, with the point given in the
 * coordinates of the enclosing navigator or window. A press only arms the button; the release
 * decides whether the callback runs. The tint is worked out at each paint, so a repaint picks up a
 * changed theme.
 */
#include "widgets/ov_title_bar/ov_title_bar_icon_menu.h"

#include <QMouseEvent>
#include <QPainter>

#include "widgets/ov_assets/ov_assets.h"
#include "widgets/ov_navigator/ov_navigator.h"
#include "widgets/ov_tooltip/ov_tooltip.h"

OvTitleBarIconMenu::OvTitleBarIconMenu(
    const QString &tooltip, const QString &icon, TapUp onTapUp, bool lightStyle, QWidget *parent)
    : OvStatelessView(parent)
    , m_icon(icon)
    , m_onTapUp(std::move(onTapUp))
    , m_lightStyle(lightStyle)
{
    setFixedSize(iconSize, iconSize);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(tooltip);
    if (!tooltip.isEmpty())
        m_tooltip = new OvTooltip(this, tooltip);
}

QColor OvTitleBarIconMenu::iconColor() const
{
    const OvBaseTheme c = colors();
    return m_lightStyle ? c.text00 : c.titleBarText;
}

QPoint OvTitleBarIconMenu::releasePoint(const QWidget *widget, QPoint local)
{
    const QWidget *frame = OvNavigator::of(widget);
    if (!frame)
        frame = widget->window();
    // mapTo needs an ancestor of the widget, which its window is when no navigator is found.
    return widget->mapTo(frame, local);
}

void OvTitleBarIconMenu::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Scaled down as a whole when the space is smaller than the square.
    const qreal side = std::min<qreal>(iconSize, std::min(width(), height()));
    const qreal scale = side / iconSize;
    const QRectF square((width() - side) / 2, (height() - side) / 2, side, side);
    // The padding shrinks with the square: at half the side it is halved too, so the icon keeps
    // its proportions.
    const qreal pad = iconPadding * scale;
    OvAssets::paint(p, square.adjusted(pad, pad, -pad, -pad), m_icon, iconColor());
}

void OvTitleBarIconMenu::mousePressEvent(QMouseEvent *event)
{
    // Accepting stops the press from travelling up to the title strip, where it would count as the
    // start of a window drag.
    event->accept();
    if (event->button() == Qt::LeftButton)
        m_pressed = true;
}

void OvTitleBarIconMenu::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // Sliding off the button before letting go cancels the tap. The flag is cleared before the
    // callback, which may close the route this button stands in.
    const bool tapped = m_pressed && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (tapped && m_onTapUp)
        m_onTapUp(releasePoint(this, event->position().toPoint()));
}

/*
 * Paints a styled box around one child and turns mouse events into tap callbacks, and holds a
 * second widget that swaps its content on hover. The constructor turns the options into layout
 * margins, fixed sizes and a cursor once; after that the mouse handlers change the hover and press
 * flags and ask for a repaint, and painting picks the background from those flags. The long-press
 * timer and the release handler share a flag, so one press ends in a long press or in a tap, not
 * in both.
 */
#include "widgets/ov_container/ov_container.h"

#include <cmath>

#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

OvContainer::OvContainer(OvContainerOptions options, QWidget *parent)
    : QWidget(parent)
    , m_options(std::move(options))
    , m_child(m_options.child)
{
    // From here on only m_child, a QPointer, refers to the child: it turns null when the child is
    // destroyed, where a raw pointer kept in the options would dangle.
    m_options.child = nullptr;
    auto *layout = new QVBoxLayout(this);
    // A border takes room only when it has a colour, and a fraction is rounded up: a width of 1.5
    // keeps the child 2 pixels further in.
    const int border = m_options.borderColor ? int(std::ceil(m_options.borderWidth)) : 0;
    layout->setContentsMargins(m_options.margin + m_options.padding + QMargins(border, border, border, border));
    layout->setSpacing(0);
    if (m_child) {
        if (m_options.alignment)
            layout->addWidget(m_child, 0, *m_options.alignment);
        else
            layout->addWidget(m_child);
    }
    // The width option means the painted box, with padding and border but without margin: 100 with
    // margins of 8 on both sides makes the widget 116 wide, and box() takes the 16 off again.
    if (m_options.width)
        setFixedWidth(*m_options.width + m_options.margin.left() + m_options.margin.right());
    if (m_options.height)
        setFixedHeight(*m_options.height + m_options.margin.top() + m_options.margin.bottom());
    if (m_options.onTap || m_options.onTapUp || m_options.hoverColor)
        setCursor(Qt::PointingHandCursor);
    if (m_options.opacity && *m_options.opacity < 1) {
        auto *effect = new QGraphicsOpacityEffect(this);
        effect->setOpacity(qMax<qreal>(0, *m_options.opacity));
        setGraphicsEffect(effect);
    }
    if (m_options.visible && !*m_options.visible)
        setVisible(false);
    m_longPress.setSingleShot(true);
    m_longPress.setInterval(longPressMs);
    // The flags change before the callback runs, so the release that follows finds m_longPressed
    // set and skips its taps.
    connect(&m_longPress, &QTimer::timeout, this, [this] {
        if (!m_pressed || !m_options.onLongPress)
            return;
        m_longPressed = true;
        m_pressed = false;
        update();
        m_options.onLongPress();
    });
}

bool OvContainer::takesTaps() const
{
    return m_options.onTap || m_options.onTapUp || m_options.onDoubleTap || m_options.onLongPress;
}

std::optional<QColor> OvContainer::currentBackground() const
{
    if (m_hovered && m_options.hoverColor)
        return m_options.hoverColor;
    if (m_pressed && m_options.pressColor)
        return m_options.pressColor;
    return m_options.color;
}

QRectF OvContainer::box() const
{
    return QRectF(rect()).marginsRemoved(m_options.margin.toMarginsF());
}

void OvContainer::paintEvent(QPaintEvent *)
{
    const std::optional<QColor> background = currentBackground();
    // With nothing to draw the widget stays transparent and what lies below shows through.
    if (!background && !m_options.gradient && !m_options.borderColor && m_options.shadows.isEmpty()
        && m_options.image.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF r = box();
    const qreal radius = m_options.borderRadius;
    QPainterPath shape;
    shape.addRoundedRect(r, radius, radius);
    // A shadow spreads as a few translucent rings around the box, inside the margin.
    for (const OvBoxShadow &shadow : m_options.shadows) {
        // With a blur of 4 there are 4 rings, each with a quarter of the alpha, grown by 2, 1.5, 1
        // and 0.5 pixels. They are filled shapes that overlap, so the shadow is densest near the
        // box. A blur of 0 still gives one ring, of the box's own size.
        const int rings = qMax(1, int(std::ceil(shadow.blurRadius)));
        for (int i = rings; i >= 1; --i) {
            QColor c = shadow.color;
            c.setAlphaF(shadow.color.alphaF() / rings);
            QPainterPath ring;
            const qreal grow = i * shadow.blurRadius / rings / 2;
            ring.addRoundedRect(
                r.adjusted(-grow, -grow, grow, grow).translated(shadow.offset), radius + grow, radius + grow);
            painter.fillPath(ring, c);
        }
    }
    if (background)
        painter.fillPath(shape, *background);
    if (m_options.gradient)
        painter.fillPath(shape, QBrush(*m_options.gradient));
    if (!m_options.image.isNull()) {
        painter.save();
        painter.setClipPath(shape);
        // The image covers the box and is cut evenly: a square image in a box of 200 by 100
        // becomes 200 by 200, and the clip removes 50 at the top and at the bottom.
        const QSizeF scaled = QSizeF(m_options.image.size()).scaled(r.size(), Qt::KeepAspectRatioByExpanding);
        painter.drawImage(
            QRectF(r.center() - QPointF(scaled.width() / 2, scaled.height() / 2), scaled), m_options.image);
        painter.restore();
    }
    if (m_options.borderColor) {
        const qreal w = m_options.borderWidth;
        painter.setPen(QPen(*m_options.borderColor, w));
        painter.setBrush(Qt::NoBrush);
        // A pen paints half its width on either side of the path, so the path moves in by w / 2 to
        // keep the whole border inside the box.
        painter.drawRoundedRect(r.adjusted(w / 2, w / 2, -w / 2, -w / 2), radius, radius);
    }
}

void OvContainer::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    if (!m_options.hoverColor && !m_options.onTap && !m_options.onTapUp)
        return;
    m_hovered = true;
    update();
}

void OvContainer::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    if (!m_hovered)
        return;
    m_hovered = false;
    update();
}

void OvContainer::mousePressEvent(QMouseEvent *event)
{
    // The base class ignores the event, so a parent can still take a press that this box has no
    // handler for.
    if (!takesTaps() || event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    event->accept();
    m_pressed = true;
    m_longPressed = false;
    if (m_options.onLongPress)
        m_longPress.start();
    update();
}

void OvContainer::mouseReleaseEvent(QMouseEvent *event)
{
    if (!takesTaps() || event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    // A release before longPressMs has passed cancels the long press and goes on as a tap.
    m_longPress.stop();
    if (m_longPressed) {
        m_longPressed = false;
        return;
    }
    const bool inside = rect().contains(event->position().toPoint());
    // onTapUp may destroy this box, so no member may be touched after it until the guard has been
    // checked. It runs before onTap, and one click calls both when both are set.
    const QPointer<OvContainer> self(this);
    if (inside && m_options.onTapUp)
        m_options.onTapUp(event->position());
    if (!self)
        return;
    m_pressed = false;
    update();
    if (inside && m_options.onTap)
        m_options.onTap();
}

void OvContainer::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Without a double-tap handler the second press counts as an ordinary one, so two quick clicks
    // give two taps.
    if (!m_options.onDoubleTap || event->button() != Qt::LeftButton) {
        mousePressEvent(event);
        return;
    }
    event->accept();
    m_options.onDoubleTap();
}

OvHover::OvHover(Builder builder, QWidget *parent)
    : QWidget(parent)
    , m_builder(std::move(builder))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The layout must be in place by now, as rebuild() adds the content to it.
    rebuild();
}

void OvHover::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    m_hovered = true;
    rebuild();
}

void OvHover::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    m_hovered = false;
    rebuild();
}

void OvHover::rebuild()
{
    // The old content leaves the layout and the screen at once, but is deleted only from the event
    // loop, so that a handler of its own still running can finish.
    if (m_content) {
        layout()->removeWidget(m_content);
        m_content->hide();
        m_content->deleteLater();
    }
    // A missing builder, or one that returns null, leaves the widget empty until the next change.
    m_content = m_builder ? m_builder(m_hovered) : nullptr;
    if (m_content)
        layout()->addWidget(m_content);
}

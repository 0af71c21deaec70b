/*
 * Shows a picture of the dragged cell and eases its scale between full size and group size. A
 * change of ShelfDragState::isDragToGroup() reaches follow(), which restarts the animation; each
 * animation step stores the scale and asks for a repaint.
 */
#include "pages/home_page/shelf_drag_proxy.h"

#include <QPainter>

#include "pages/home_page/shelf_drag_state.h"

ShelfDragProxy::ShelfDragProxy(QPixmap picture, QPoint hotSpot, QWidget *parent)
    : QWidget(parent)
    , m_picture(std::move(picture))
    , m_hotSpot(hotSpot)
{
    setObjectName(QStringLiteral("shelfDragProxy"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(m_picture.deviceIndependentSize().toSize());
    m_animation.setDuration(animationMs);
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_scale = value.toReal();
        update();
    });
    connect(&ShelfDragState::isDragToGroup(), &ObservableBase::changed, this,
        [this] { follow(ShelfDragState::isDragToGroup().value()); });
    // Takes up a flag that was already set before the connection above existed.
    follow(ShelfDragState::isDragToGroup().value());
}

void ShelfDragProxy::follow(bool toGroup)
{
    const qreal target = toGroup ? groupScale : 1.0;
    if (qFuzzyCompare(target, m_target))
        return;
    m_target = target;
    m_animation.stop();
    // Starts from the scale now shown, so a flip halfway, say at 0.85, turns back without a jump.
    m_animation.setStartValue(m_scale);
    m_animation.setEndValue(target);
    m_animation.start();
}

void ShelfDragProxy::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Scaled about the grab point, which stays under the pointer.
    painter.translate(m_hotSpot);
    painter.scale(m_scale, m_scale);
    painter.translate(-m_hotSpot);
    painter.drawPixmap(0, 0, m_picture);
}

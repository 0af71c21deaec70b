/*
 * Sorts mouse input into taps, long presses and right clicks for subclasses to handle. A left
 * press sets m_pressed; moving too far, the long-press timeout or the release clears it, so one
 * press gives at most a tap or a long press. The right button keeps its own flag, which movement
 * doesn't clear.
 */
#include "pages/home_page/shelf_press_area.h"

#include <QApplication>
#include <QMouseEvent>

ShelfPressArea::ShelfPressArea(QWidget *parent)
    : QWidget(parent)
{
    m_longPress.setSingleShot(true);
    m_longPress.setInterval(longPressMs);
    connect(&m_longPress, &QTimer::timeout, this, [this] {
        if (!m_pressed)
            return;
        m_pressed = false;
        onLongPress();
    });
}

void ShelfPressArea::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        m_rightPressed = true;
        event->accept();
        return;
    }
    if (event->button() != Qt::LeftButton) {
        // Left to the parent widget, as for a release of the same button.
        event->ignore();
        return;
    }
    m_pressed = true;
    m_pressAt = event->position().toPoint();
    m_pressGlobal = event->globalPosition().toPoint();
    if (hasLongPress())
        m_longPress.start();
    event->accept();
}

void ShelfPressArea::mouseMoveEvent(QMouseEvent *event)
{
    // The distance is |dx| + |dy|: with a threshold of 10, a move by 6 and 4 already ends the
    // press.
    if (m_pressed && (event->position().toPoint() - m_pressAt).manhattanLength() >= QApplication::startDragDistance()) {
        m_pressed = false;
        m_longPress.stop();
    }
    event->accept();
}

void ShelfPressArea::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint position = event->position().toPoint();
    if (event->button() == Qt::RightButton) {
        const bool wasPressed = m_rightPressed;
        m_rightPressed = false;
        event->accept();
        if (wasPressed && rect().contains(position))
            onRightClick(event->globalPosition().toPoint());
        return;
    }
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_longPress.stop();
    const bool wasPressed = m_pressed;
    m_pressed = false;
    event->accept();
    if (wasPressed && rect().contains(position))
        onTap(position);
}

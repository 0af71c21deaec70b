/*
 * Filters the mouse events of one widget and turns them into window moves and maximise toggles. A
 * left press is remembered with its global position, and later moves are measured from there until
 * the drag distance is reached. Events it does not use go on to the widget as usual.
 */
#include "widgets/ov_title_bar/ov_drag_to_move.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace {

int &requests()
{
    static int count = 0;
    return count;
}

// The events this filter reads as mouse events; every other event the area gets is of another class.
bool isMouseButtonEvent(QEvent::Type type)
{
    return type == QEvent::MouseButtonPress || type == QEvent::MouseMove || type == QEvent::MouseButtonRelease
        || type == QEvent::MouseButtonDblClick;
}

} // namespace

OvDragToMove::OvDragToMove(QWidget *area)
    : QObject(area)
    , m_area(area)
{
    area->installEventFilter(this);
}

int OvDragToMove::moveRequests()
{
    return requests();
}

bool OvDragToMove::eventFilter(QObject *watched, QEvent *event)
{
    // This check also makes the cast below valid, since the four types it lets through are
    // delivered as QMouseEvent.
    if (watched != m_area || !isMouseButtonEvent(event->type()))
        return QObject::eventFilter(watched, event);
    const auto *mouse = static_cast<QMouseEvent *>(event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (mouse->button() != Qt::LeftButton)
            break;
        m_pressed = true;
        m_pressedAt = mouse->globalPosition();
        return true;
    case QEvent::MouseMove:
        // Moves can arrive without a press remembered here, for example passed up from a child
        // that took the press; those must not drag the window.
        if (!m_pressed || !(mouse->buttons() & Qt::LeftButton))
            break;
        // With a drag distance of 10, moving 6 across and 3 down gives 9 and is swallowed; one
        // pixel more starts the move.
        if ((mouse->globalPosition() - m_pressedAt).manhattanLength() < QApplication::startDragDistance())
            return true;
        // Cleared before the move starts, so one press asks for one move at most.
        m_pressed = false;
        ++requests();
        if (QWindow *window = m_area->window()->windowHandle())
            window->startSystemMove();
        return true;
    case QEvent::MouseButtonRelease:
        if (mouse->button() == Qt::LeftButton)
            m_pressed = false;
        break;
    case QEvent::MouseButtonDblClick: {
        if (mouse->button() != Qt::LeftButton)
            break;
        m_pressed = false;
        QWidget *window = m_area->window();
        if (window->isMaximized())
            window->showNormal();
        else
            window->showMaximized();
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

#include "widgets/ov_title_bar/ov_drag_to_move.h"

#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace {

int &requests()
{
    static int count = 0;
    return count;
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
    if (watched != m_area)
        return QObject::eventFilter(watched, event);
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick)
        return QObject::eventFilter(watched, event);
    const auto *mouse = static_cast<QMouseEvent *>(event);
    if (event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
        ++requests();
        if (QWindow *window = m_area->window()->windowHandle())
            window->startSystemMove();
        return true;
    }
    if (event->type() == QEvent::MouseButtonDblClick && mouse->button() == Qt::LeftButton) {
        QWidget *window = m_area->window();
        if (window->isMaximized())
            window->showNormal();
        else
            window->showMaximized();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

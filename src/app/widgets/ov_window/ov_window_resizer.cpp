/*
 * Makes the border of a window act as resize handles by filtering events at two levels. Events of
 * the widget tell when its native handle may have changed and when the cursor must be reset;
 * events of the handle drive the hit test. A move there goes through edgesAt and showCursor, a
 * left press through edgesAt to startSystemResize. m_handle and m_shown remember what is filtered
 * and which cursor is set, so repeated calls change nothing.
 */
#include "widgets/ov_window/ov_window_resizer.h"

#include <QGuiApplication>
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

OvWindowResizer::OvWindowResizer(QWidget *window)
    : QObject(window)
    , m_window(window)
{
    window->installEventFilter(this);
    follow();
}

OvWindowResizer::~OvWindowResizer()
{
    // The override cursor belongs to the whole application and would outlive this object.
    showCursor({});
}

Qt::Edges OvWindowResizer::edgesAt(QPointF position, QSize size)
{
    // With a band of 5 and a size of 700 by 400, x below 5 is left and x from 695 is right. The
    // point (698, 2) gives right and top, a corner. Where the bands overlap in a tiny window, left
    // and top win.
    Qt::Edges edges;
    if (position.x() < band)
        edges |= Qt::LeftEdge;
    else if (position.x() >= size.width() - band)
        edges |= Qt::RightEdge;
    if (position.y() < band)
        edges |= Qt::TopEdge;
    else if (position.y() >= size.height() - band)
        edges |= Qt::BottomEdge;
    return edges;
}

Qt::CursorShape OvWindowResizer::cursorFor(Qt::Edges edges)
{
    const bool horizontal = edges & (Qt::LeftEdge | Qt::RightEdge);
    const bool vertical = edges & (Qt::TopEdge | Qt::BottomEdge);
    if (horizontal && vertical) {
        // Top left and bottom right share the diagonal that falls to the right; the other two
        // corners take the rising one.
        const bool falling = edges == (Qt::LeftEdge | Qt::TopEdge) || edges == (Qt::RightEdge | Qt::BottomEdge);
        return falling ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor;
    }
    return horizontal ? Qt::SizeHorCursor : Qt::SizeVerCursor;
}

int OvWindowResizer::resizeRequests()
{
    return requests();
}

bool OvWindowResizer::isResizable() const
{
    // Equal minimum and maximum sizes mean a fixed size, which leaves nothing to resize.
    return m_window->isVisible() && !m_window->isMaximized() && !m_window->isFullScreen()
        && m_window->minimumSize() != m_window->maximumSize();
}

void OvWindowResizer::follow()
{
    // The window's handle exists once it is shown; every pointer event reaches it before any widget.
    QWindow *handle = m_window->windowHandle();
    if (handle == m_handle)
        return;
    // The old handle may still be alive after a change; without this its events would keep
    // arriving here.
    if (m_handle)
        m_handle->removeEventFilter(this);
    m_handle = handle;
    if (handle)
        handle->installEventFilter(this);
}

// Keeps at most one entry on the application's stack of override cursors: pushed when an edge is
// entered, changed between edges, popped on leaving. A second push would need a second restore.
void OvWindowResizer::showCursor(Qt::Edges edges)
{
    if (edges == m_shown)
        return;
    // An override cursor wins over the cursors of the widgets under the band.
    if (!edges)
        QGuiApplication::restoreOverrideCursor();
    else if (!m_shown)
        QGuiApplication::setOverrideCursor(cursorFor(edges));
    else
        QGuiApplication::changeOverrideCursor(cursorFor(edges));
    m_shown = edges;
}

bool OvWindowResizer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window) {
        if (event->type() == QEvent::Show || event->type() == QEvent::WinIdChange)
            follow();
        else if (event->type() == QEvent::WindowStateChange || event->type() == QEvent::Hide)
            showCursor({});
        return QObject::eventFilter(watched, event);
    }
    if (watched != m_handle)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseMove: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // While a button is held the press belongs to whatever took it.
        if (mouse->buttons() == Qt::NoButton)
            showCursor(isResizable() ? edgesAt(mouse->position(), m_window->size()) : Qt::Edges());
        break;
    }
    case QEvent::MouseButtonPress: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const Qt::Edges edges = isResizable() ? edgesAt(mouse->position(), m_window->size()) : Qt::Edges();
        if (mouse->button() == Qt::LeftButton && edges) {
            ++requests();
            m_handle->startSystemResize(edges);
            // Consumes the press, so the widget under the band does not also take it as a click.
            return true;
        }
        break;
    }
    case QEvent::Leave:
        showCursor({});
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

/*
 * Recognises a drag from the raw mouse events of a widget and its descendants and hands it to
 * OvDragController. A left press only notes the position; the first move beyond the start distance
 * builds the data and the proxy and starts the drag. Later moves and the release are passed to the
 * controller, whose finished signal resets the state here and becomes dragEnded.
 */
#include "widgets/ov_drag/ov_drag_source.h"

#include <QApplication>
#include <QChildEvent>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QMouseEvent>
#include <QWidget>

#include "widgets/ov_drag/ov_drag_controller.h"

OvDragSource::OvDragSource(QWidget *source, DataBuilder data, QWidget *handle)
    : QObject(source)
    , m_source(source)
    , m_data(std::move(data))
    , m_proxyBuilder(&OvDragSource::pictureOf)
{
    watch(handle ? handle : source);
}

QWidget *OvDragSource::pictureOf(QWidget *source)
{
    // Made without a parent; the controller gives it one and deletes it when the drag ends.
    auto *picture = new QLabel;
    picture->setPixmap(source->grab());
    picture->resize(source->size());
    auto *effect = new QGraphicsOpacityEffect(picture);
    effect->setOpacity(0.85);
    picture->setGraphicsEffect(effect);
    return picture;
}

// Mouse events go to the deepest child first, and one that accepts them keeps them from its
// parents, so each descendant is filtered. Those added later are caught through ChildAdded.
void OvDragSource::watch(QWidget *widget)
{
    widget->installEventFilter(this);
    for (QWidget *child : widget->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        watch(child);
}

bool OvDragSource::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ChildAdded: {
        QObject *child = static_cast<QChildEvent *>(event)->child();
        if (child->isWidgetType())
            watch(static_cast<QWidget *>(child));
        break;
    }
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton && m_enabled) {
            m_pressed = true;
            m_pressGlobal = m_lastGlobal = mouse->globalPosition().toPoint();
        }
        // The press is not consumed, so the pressed widget still handles it.
        break;
    }
    case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            // Qt delivers the second press of a double click as this event; clearing the flag
            // keeps moves after it from starting a drag.
            m_pressed = false;
            Q_EMIT doubleClicked();
            return true;
        }
        break;
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint global = mouse->globalPosition().toPoint();
        if (m_dragging) {
            const QPointF delta = global - m_lastGlobal;
            m_lastGlobal = global;
            OvDragController::instance()->move(global);
            // The move may have cancelled the drag, for which the finished handler has already
            // cleared the flag; no delta follows dragEnded.
            if (m_dragging)
                Q_EMIT dragMoved(delta, global);
            return true;
        }
        if (!m_pressed || !(mouse->buttons() & Qt::LeftButton) || !m_source)
            break;
        // With a start distance of 10, a press at (100, 100) and a pointer at (106, 103) give 9
        // and wait; (107, 103) gives 10 and starts.
        if ((global - m_pressGlobal).manhattanLength() < QApplication::startDragDistance())
            break;
        OvDragController *controller = OvDragController::instance();
        QWidget *proxy = m_proxyBuilder ? m_proxyBuilder(m_source) : nullptr;
        // Taken from the press, not from the current position, and in the source's coordinates
        // even when a separate handle was pressed.
        const QPoint hotSpot = m_source->mapFromGlobal(m_pressGlobal);
        if (!controller->start(m_source, m_data ? m_data() : OvDragData{}, global, hotSpot, proxy)) {
            // Refused, and the proxy is already deleted. Forgetting the press avoids a new attempt
            // on each further move.
            m_pressed = false;
            break;
        }
        m_dragging = true;
        // Connected for one signal only, and only after a successful start, so a source does not
        // hear the end of another source's drag.
        connect(
            controller, &OvDragController::finished, this,
            [this](bool dropped) {
                m_dragging = false;
                m_pressed = false;
                Q_EMIT dragEnded(dropped);
            },
            Qt::SingleShotConnection);
        Q_EMIT dragStarted();
        // m_lastGlobal still holds the press position, so the first delta includes the way to the
        // threshold: (7, 3) for a press at (100, 100) and a start at (107, 103).
        const QPointF delta = global - m_lastGlobal;
        m_lastGlobal = global;
        Q_EMIT dragMoved(delta, global);
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton)
            break;
        m_pressed = false;
        if (m_dragging) {
            // m_dragging is cleared by the finished handler during this call. The release is
            // consumed, so the pressed widget does not take it as a click.
            OvDragController::instance()->release(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
            return true;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

/*
 * Runs a drag as a small state machine fed by the source: start, then moves, then release or
 * cancel. Each step looks up the target under the pointer and tells the old and new targets
 * through their signals, while an application-wide event filter watches for Escape and loss of
 * activation. Both endings go through end(), which clears the state and then emits finished.
 * Source, target and proxy are held as QPointers, because handlers may delete any of them during a
 * drag.
 */
#include "widgets/ov_drag/ov_drag_controller.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

#include "widgets/ov_drag/ov_drop_target.h"
#include "widgets/ov_navigator/ov_navigator.h"

namespace {

QPointer<OvDragController> &slot()
{
    static QPointer<OvDragController> controller;
    return controller;
}

} // namespace

OvDragController::OvDragController(QObject *parent)
    : QObject(parent)
{ }

OvDragController *OvDragController::instance()
{
    // A child of the application object, so it is destroyed with it; the QPointer in the slot then
    // reads null again.
    if (!slot())
        slot() = new OvDragController(QCoreApplication::instance());
    return slot();
}

OvDragController *OvDragController::existing()
{
    return slot();
}

bool OvDragController::start(QWidget *source, OvDragData data, QPoint globalPosition, QPoint hotSpot, QWidget *proxy)
{
    if (m_active || !source) {
        // The proxy is taken over even on refusal, so the caller must not use or delete it after a
        // failed start.
        delete proxy;
        return false;
    }
    m_active = true;
    m_data = std::move(data);
    m_source = source;
    m_hotSpot = hotSpot;
    m_pointer = globalPosition;
    m_proxy = proxy;
    if (proxy) {
        // childAt() skips widgets with this attribute; without it, targetAt would find the proxy
        // under the pointer instead of the target.
        proxy->setAttribute(Qt::WA_TransparentForMouseEvents);
        if (OvNavigator *navigator = OvNavigator::of(source))
            navigator->addOverlay(proxy, OvOverlayLayer::Drag);
        else
            proxy->setParent(source->window());
        placeProxy(globalPosition);
        proxy->show();
        proxy->raise();
    }
    // Set on the application, so Escape is seen whichever widget has the focus.
    qApp->installEventFilter(this);
    Q_EMIT started();
    retarget(targetAt(globalPosition), globalPosition);
    return true;
}

void OvDragController::move(QPoint globalPosition)
{
    if (!m_active)
        return;
    // The source was deleted during the drag; without its window there is nothing to search for
    // targets.
    if (!m_source) {
        cancel();
        return;
    }
    m_pointer = globalPosition;
    placeProxy(globalPosition);
    retarget(targetAt(globalPosition), globalPosition);
}

bool OvDragController::release(QPoint globalPosition)
{
    if (!m_active)
        return false;
    if (!m_source) {
        cancel();
        return false;
    }
    // A pointer that moved since its last move event enters whatever lies under it now. One that stayed keeps
    // the target it last entered, even when a change of layout slid another target under it meanwhile.
    if (globalPosition != m_pointer) {
        m_pointer = globalPosition;
        if (OvDropTarget *under = targetAt(globalPosition); under != m_target)
            retarget(under, globalPosition);
    }
    OvDropTarget *target = m_target;
    // Gone (deleted, or hidden on its way out) means the drop has nowhere to land.
    if (!target || !target->area() || !target->area()->isVisible()) {
        cancel();
        return false;
    }
    // The target takes the drop first; the source hears that its drag ended after that.
    Q_EMIT target->dropped(m_data, target->area()->mapFromGlobal(globalPosition));
    end(true);
    return true;
}

void OvDragController::cancel()
{
    if (!m_active)
        return;
    // The target hears left before finished is emitted. With no new target no moved follows, so
    // the empty point is not used.
    retarget(nullptr, QPoint());
    end(false);
}

void OvDragController::targetGone(OvDropTarget *target)
{
    // Called from the target's destructor, when the QPointer is not cleared yet; this keeps
    // further signals from going to it.
    if (m_target == target)
        m_target = nullptr;
}

bool OvDragController::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_active)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress:
    // Accepting the override keeps Escape from firing a shortcut, so it arrives as a key press.
    // Only the press cancels: ending the drag at the override would remove this filter, and the
    // press would go on to the focused widget.
    case QEvent::ShortcutOverride:
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
            if (event->type() == QEvent::KeyPress)
                cancel();
            event->accept();
            return true;
        }
        break;
    case QEvent::ApplicationDeactivate:
        cancel();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

OvDropTarget *OvDragController::targetAt(QPoint globalPosition) const
{
    if (!m_source)
        return nullptr;
    QWidget *window = m_source->window();
    const QPoint local = window->mapFromGlobal(globalPosition);
    if (!window->rect().contains(local))
        return nullptr;
    QWidget *under = window->childAt(local);
    // Climbs from the deepest child to the window, so the innermost accepting target wins. Where
    // no child lies under the pointer the window itself is tried, and the climb stops there rather
    // than going on into a parent window.
    for (QWidget *w = under ? under : window; w; w = w->parentWidget()) {
        OvDropTarget *target = OvDropTarget::of(w);
        if (target && target->accepts(m_data))
            return target;
        if (w == window)
            break;
    }
    return nullptr;
}

// The order is left, entered, moved, and moved also comes when the target stays the same. m_target
// is switched between left and entered, so target() already gives the new one to handlers of
// entered.
void OvDragController::retarget(OvDropTarget *target, QPoint globalPosition)
{
    if (target != m_target) {
        if (m_target)
            Q_EMIT m_target->left(m_data);
        m_target = target;
        if (target)
            Q_EMIT target->entered(m_data);
    }
    // Read again because a handler of left or entered may have deleted the target or cancelled the
    // drag.
    if (m_target && m_target->area())
        Q_EMIT m_target->moved(m_data, m_target->area()->mapFromGlobal(globalPosition));
}

void OvDragController::placeProxy(QPoint globalPosition)
{
    if (!m_proxy || !m_proxy->parentWidget())
        return;
    // A proxy's contents margins are decoration around the picture of the item (a shadow): the item itself stays
    // under the grab point.
    const QMargins decoration = m_proxy->contentsMargins();
    // With the parent's origin at the global origin, a pointer at (300, 200), a hot spot of (10,
    // 5) and margins of 6, the proxy goes to (284, 189) and its item to (290, 195).
    m_proxy->move(m_proxy->parentWidget()->mapFromGlobal(globalPosition - m_hotSpot)
        - QPoint(decoration.left(), decoration.top()));
}

// All state except m_data is reset before finished is emitted, so a handler may start the next
// drag and can still read data() of this one.
void OvDragController::end(bool dropped)
{
    qApp->removeEventFilter(this);
    m_active = false;
    m_target = nullptr;
    m_source = nullptr;
    if (m_proxy) {
        m_proxy->hide();
        m_proxy->deleteLater();
    }
    m_proxy = nullptr;
    Q_EMIT finished(dropped);
}

#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include "widgets/ov_drag/ov_drag_data.h"
#include "widgets/ov_drag/ov_drop_target.h"

// The one in-window drag at a time. Uses no platform drag and drop (whose exec() runs a loop of its own and
// would take drops from other programs): the source widget keeps the pointer while the button is down, and the
// target under the pointer is found among the widgets of the source's window, the topmost first.
// Escape, leaving the window or a release over no target cancels the drag.
class OvDragController final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OvDragController)

public:
    static OvDragController *instance();
    // The controller if one was made, else null (for objects that go away at exit).
    static OvDragController *existing();

    bool isDragging() const { return m_active; }
    const OvDragData &data() const { return m_data; }
    OvDropTarget *target() const { return m_target; }
    QWidget *proxy() const { return m_proxy; }

    // Starts a drag from the source at the pointer's global position, the item grabbed at hotSpot (in the
    // source's coordinates). The proxy, when given, floats in the drag layer with the grab point under the
    // pointer (its contents margins, if any, lie outside the item); the controller owns it until the drag ends.
    // Refused while another drag runs.
    bool start(QWidget *source, OvDragData data, QPoint globalPosition, QPoint hotSpot, QWidget *proxy);
    void move(QPoint globalPosition);
    // Drops on the target the pointer last entered, or cancels when there is none or it is gone. A target that
    // slid under an unmoved pointer (the layout changed) was never entered and gets nothing. Returns whether it
    // dropped.
    bool release(QPoint globalPosition);
    void cancel();

    // For OvDropTarget.
    void targetGone(OvDropTarget *target);

Q_SIGNALS:
    void started();
    void finished(bool dropped);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit OvDragController(QObject *parent);
    OvDropTarget *targetAt(QPoint globalPosition) const;
    void retarget(OvDropTarget *target, QPoint globalPosition);
    void placeProxy(QPoint globalPosition);
    void end(bool dropped);

    bool m_active = false;
    OvDragData m_data;
    QPointer<QWidget> m_source;
    QPointer<OvDropTarget> m_target;
    QPointer<QWidget> m_proxy;
    QPoint m_hotSpot;
    // Where the pointer was at the last start, move or release.
    QPoint m_pointer;
};

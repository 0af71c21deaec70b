#pragma once

#include <functional>

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include "widgets/ov_drag/ov_drag_data.h"


// Makes a widget a place where in-window drags can be dropped. Lives as a child of the widget.
// A drag entering the widget's area is offered to accepts(); an accepted drag reports entered, moved (with the
// pointer in the widget's coordinates), then left or dropped. A widget inside another target wins over it; a
// target that refuses passes the drag on to the target around it.
class OvDropTarget final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OvDropTarget)

public:
    using Accepts = std::function<bool(const OvDragData &)>;

    explicit OvDropTarget(QWidget *area, Accepts accepts = {});
    ~OvDropTarget() override;

    QWidget *area() const { return m_area; }
    bool accepts(const OvDragData &data) const { return !m_accepts || m_accepts(data); }

    // The target on the widget, if it has one.
    static OvDropTarget *of(const QWidget *widget);

Q_SIGNALS:
    void entered(const OvDragData &data);
    void moved(const OvDragData &data, const QPoint &position);
    void left(const OvDragData &data);
    void dropped(const OvDragData &data, const QPoint &position);

private:
    QPointer<QWidget> m_area;
    Accepts m_accepts;
};

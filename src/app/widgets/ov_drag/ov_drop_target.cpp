/*
 * Attaches a target to its widget through a dynamic property, which lets the drag controller find
 * it from any widget it meets under the pointer.
 */
#include "widgets/ov_drag/ov_drop_target.h"

#include <QWidget>

#include "widgets/ov_drag/ov_drag_controller.h"

namespace {
constexpr const char *targetProperty = "ovDropTarget";
}

OvDropTarget::OvDropTarget(QWidget *area, Accepts accepts)
    : QObject(area)
    , m_area(area)
    , m_accepts(std::move(accepts))
{
    area->setProperty(targetProperty, QVariant::fromValue(static_cast<QObject *>(this)));
    // Drops from other programs are never taken: the drag engine works inside the window only.
    area->setAcceptDrops(false);
}

// Leaves the running drag, then clears the property, which would otherwise dangle on a widget that
// outlives its target.
OvDropTarget::~OvDropTarget()
{
    if (OvDragController *controller = OvDragController::existing())
        controller->targetGone(this);
    if (m_area)
        m_area->setProperty(targetProperty, QVariant());
}

OvDropTarget *OvDropTarget::of(const QWidget *widget)
{
    // An unset property gives a null object, and the cast keeps it null.
    return qobject_cast<OvDropTarget *>(widget->property(targetProperty).value<QObject *>());
}

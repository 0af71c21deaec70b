#include "core/event/event_bus_utils.h"

#include <QCoreApplication>

EventBus::EventBus(QObject *parent)
    : QObject(parent)
{ }

void EventBus::fire(Event event)
{
    // A queued call on the bus runs after the current step of the firer, and queued calls keep their order.
    QMetaObject::invokeMethod(
        this, [this, event = std::move(event)] { Q_EMIT delivered(event); }, Qt::QueuedConnection);
}

QMetaObject::Connection EventBus::subscribe(QObject *context, std::function<void(const Event &)> handler)
{
    return connect(
        this, &EventBus::delivered, context, [handler = std::move(handler)](const Event &event) { handler(event); });
}

EventBus &EventBusUtils::eventBus()
{
    static EventBus s_bus;
    return s_bus;
}

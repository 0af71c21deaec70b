#include "core/event/event_bus_utils.h"

#include <QCoreApplication>

EventBus::EventBus(QObject *parent)
    : QObject(parent)
{ }

void EventBus::fire(Event event)
{
    // A queued call on the bus runs after the current step of the firer, and queued calls keep their order.
    QMetaObject::invokeMethod(
        this, [this, event = std::move(event), serial = m_subscriptions] { Q_EMIT delivered(event, serial); },
        Qt::QueuedConnection);
}

QMetaObject::Connection EventBus::subscribe(QObject *context, std::function<void(const Event &)> handler)
{
    // A subscription numbered n sees only the events fired once n subscriptions existed, so an event queued
    // before it was made is skipped.
    const quint64 own = ++m_subscriptions;
    return connect(
        this, &EventBus::delivered, context, [handler = std::move(handler), own](const Event &event, quint64 serial) {
            if (serial >= own)
                handler(event);
        });
}

EventBus &EventBusUtils::eventBus()
{
    static EventBus s_bus;
    return s_bus;
}

#pragma once

#include <functional>

#include <QMetaObject>
#include <QObject>

#include "core/event/events.h"

// The program's one event bus. fire() only queues the event; every subscriber receives it later on the GUI
// thread, after the firing step has returned, in firing order. Only the subscribers present at the moment of
// firing receive it: one that subscribes later, or unsubscribes or is destroyed before delivery, gets nothing.
class EventBus final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EventBus)

public:
    explicit EventBus(QObject *parent = nullptr);

    void fire(Event event);

    // Every event, delivered to handler while context lives. Disconnect the returned connection to unsubscribe.
    QMetaObject::Connection subscribe(QObject *context, std::function<void(const Event &)> handler);

    // Only the events of one kind.
    template <typename E> QMetaObject::Connection subscribe(QObject *context, std::function<void(const E &)> handler)
    {
        return subscribe(context, [handler = std::move(handler)](const Event &event) {
            if (const E *typed = std::get_if<E>(&event))
                handler(*typed);
        });
    }

Q_SIGNALS:
    // serial is the number of subscriptions made before the event was fired.
    void delivered(const Event &event, quint64 serial);

private:
    quint64 m_subscriptions = 0;
};

class EventBusUtils final
{
public:
    // Created on first use, never replaced.
    static EventBus &eventBus();

    template <typename E> static void fire(E event) { eventBus().fire(Event(std::move(event))); }

private:
    EventBusUtils() = delete;
};

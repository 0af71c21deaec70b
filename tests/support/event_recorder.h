#pragma once

#include <QList>
#include <QObject>

#include "core/event/event_bus_utils.h"

// Records every event of the bus from construction on. Events are delivered later on the event loop: call
// settle() before looking.
class EventRecorder final
{
public:
    EventRecorder();

    // Lets the database finish what was issued so far and delivers the events queued meanwhile.
    void settle();

    const QList<Event> &events() const { return m_events; }
    void clear() { m_events.clear(); }

    template <typename E> QList<E> all() const
    {
        QList<E> found;
        for (const Event &event : m_events) {
            if (const E *typed = std::get_if<E>(&event))
                found << *typed;
        }
        return found;
    }

    template <typename E> int count() const { return int(all<E>().size()); }

private:
    QObject m_context;
    QList<Event> m_events;
};

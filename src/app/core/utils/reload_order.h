#pragma once

#include <QtGlobal>

// Keeps overlapping reloads of one list in the order they were issued. A reload is a chain of database reads
// whose length follows the data, so two reloads in flight can complete in either order; each takes a ticket when
// it starts and applies its result only if no reload issued after it has applied one already. So the reload
// issued last always wins, and an older result never replaces a newer one shown. GUI thread.
class ReloadOrder final
{
public:
    // Called when a reload starts, before its first read is issued.
    quint64 issue() { return ++m_issued; }
    // Whether no reload was issued after the one holding the ticket.
    bool isNewest(quint64 ticket) const { return ticket == m_issued; }
    // Whether the reload holding the ticket may apply its result; when it may, it counts as shown from now on.
    [[nodiscard]] bool accept(quint64 ticket);

private:
    quint64 m_issued = 0;
    quint64 m_shown = 0;
};

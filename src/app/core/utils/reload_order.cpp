/*
 * Accepts a ticket only above the highest accepted so far, so a repeat is refused too.
 */
#include "core/utils/reload_order.h"

bool ReloadOrder::accept(quint64 ticket)
{
    Q_ASSERT(ticket <= m_issued);
    if (ticket <= m_shown)
        return false;
    m_shown = ticket;
    return true;
}

/*
 * Keeps a selected index within a fixed number of tabs.
 */
#include "pages/book_page/tab_controller.h"

#include <algorithm>

TabController::TabController(int length, int initialIndex, QObject *parent)
    : QObject(parent)
    , m_length(std::max(0, length))
{
    m_index = clamped(initialIndex);
}

void TabController::animateTo(int index)
{
    const int next = clamped(index);
    if (next == m_index)
        return;
    m_index = next;
    Q_EMIT indexChanged(m_index);
}

int TabController::clamped(int index) const
{
    // With no tabs the range would be 0 to -1, for which std::clamp is undefined.
    return m_length == 0 ? 0 : std::clamp(index, 0, m_length - 1);
}

/*
 * Keeps the attached positions free of nulls and duplicates, and gives one out only while there is
 * no doubt which.
 */
#include "pages/catalog_view/scroll_controller.h"

void ScrollController::attach(ScrollPosition *position)
{
    if (position && !m_positions.contains(position))
        m_positions.append(position);
}

void ScrollController::detach(ScrollPosition *position)
{
    m_positions.removeAll(position);
}

ScrollPosition *ScrollController::position() const
{
    return m_positions.size() == 1 ? m_positions.first() : nullptr;
}

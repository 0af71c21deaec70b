/*
 * Holds the pager's position and emits positionChanged only when the value differs, so a jump to
 * the present position triggers no work in the listeners.
 */
#include "pages/reader_page/reader_page_controller.h"

#include <cmath>

ReaderPageController::ReaderPageController(QObject *parent)
    : QObject(parent)
{ }

bool ReaderPageController::isTurning() const
{
    return m_position != std::floor(m_position);
}

void ReaderPageController::jumpToPage(int page)
{
    setPosition(page);
}

void ReaderPageController::setPosition(double position)
{
    if (position == m_position)
        return;
    m_position = position;
    Q_EMIT positionChanged(position);
}

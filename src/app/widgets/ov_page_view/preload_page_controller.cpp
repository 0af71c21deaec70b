/*
 * Answers for the page position through the attached view while there is one and from a stored
 * number otherwise; the moving itself is left to the view.
 */
#include "widgets/ov_page_view/preload_page_controller.h"

#include "widgets/ov_page_view/ov_page_view.h"

PreloadPageController::PreloadPageController(int initialPage, bool keepPage, QObject *parent)
    : QObject(parent)
    , m_initialPage(initialPage)
    , m_keepPage(keepPage)
    , m_storedPage(initialPage)
{ }

int PreloadPageController::page() const
{
    return m_view ? m_view->currentPage() : m_storedPage;
}

bool PreloadPageController::hasView() const
{
    return m_view != nullptr;
}

void PreloadPageController::jumpToPage(int page)
{
    Q_ASSERT(m_view);
    if (m_view)
        m_view->jumpTo(page);
}

/*
 * Shows one page at a time and keeps a window of neighbouring pages built around it. jumpTo() is
 * the way to move: it clamps the index, stores it in the controller, lets syncPages() build, drop
 * and show pages, then reports the change. The controller and the view point at each other, and
 * the view clears the link when it goes.
 */
#include "widgets/ov_page_view/ov_page_view.h"

#include <QResizeEvent>
#include <QWheelEvent>

#include "core/logic/logic_registry.h"
#include "widgets/ov_page_view/preload_page_controller.h"
#include "widgets/ov_view/ov_keep_alive_wrapper.h"
#include "widgets/ov_view/ov_view_base.h"

OvPageView::OvPageView(QList<PageBuilder> pages, PreloadPageController *controller,
    std::function<void(int)> onPageChanged, QWidget *parent)
    : QWidget(parent)
    , m_builders(std::move(pages))
    , m_controller(controller)
    , m_onPageChanged(std::move(onPageChanged))
{
    // One empty slot per builder; syncPages() fills them as pages come within reach.
    m_pages.resize(m_builders.size());
    if (controller) {
        // A controller serves one view at a time, so the earlier view has to be gone before
        // another takes it.
        Q_ASSERT(!controller->m_view);
        controller->m_view = this;
        m_current = controller->m_keepPage ? controller->m_storedPage : controller->m_initialPage;
    }
    // std::clamp needs its upper bound to be no lower than the lower one; with no pages, count() -
    // 1 would be -1.
    m_current = std::clamp(m_current, 0, std::max(0, count() - 1));
    // Nothing is reported until the first move.
    m_lastReportedPage = 0;
    syncPages();
}

OvPageView::~OvPageView()
{
    if (m_controller && m_controller->m_view == this)
        m_controller->m_view = nullptr;
    for (const QPointer<QWidget> &page : std::as_const(m_pages)) {
        if (page) {
            OvViewBase::disposeTree(page);
            LogicRegistry::instance().releaseWithin(page);
        }
    }
}

QWidget *OvPageView::pageAt(int index) const
{
    return index >= 0 && index < m_pages.size() ? m_pages.at(index).data() : nullptr;
}

void OvPageView::jumpTo(int page)
{
    if (count() == 0)
        return;
    m_current = std::clamp(page, 0, count() - 1);
    // A later view on the same controller starts here if the controller keeps its page.
    if (m_controller)
        m_controller->m_storedPage = m_current;
    syncPages();
    // Compared with the last page reported, and only after the pages are in place. Going from 0 to
    // 2 reports 2; asking for 2 again reports nothing.
    if (m_current != m_lastReportedPage) {
        m_lastReportedPage = m_current;
        if (m_onPageChanged)
            m_onPageChanged(m_current);
    }
}

void OvPageView::syncPages()
{
    for (int i = 0; i < count(); ++i) {
        // With a reach of 1 and page 3 current, pages 2, 3 and 4 are built, and others are dropped
        // unless they are keep-alive wrappers.
        const bool inReach = std::abs(i - m_current) <= preloadPagesCount;
        QPointer<QWidget> &page = m_pages[i];
        // A builder that returns null leaves its slot empty and is tried again at the next sync.
        if (inReach && !page && m_builders.at(i)) {
            page = m_builders.at(i)();
            if (page) {
                page->setParent(this);
                page->setGeometry(rect());
            }
        } else if (!inReach && page && !qobject_cast<OvKeepAliveWrapper *>(page.data())) {
            QWidget *gone = page;
            // Emptied before disposal, so pageAt() no longer hands out a page that is being taken
            // down. If it comes within reach again, its builder makes a new one.
            page = nullptr;
            OvViewBase::disposeTree(gone);
            LogicRegistry::instance().releaseWithin(gone);
            gone->hide();
            gone->deleteLater();
        }
        if (page)
            page->setVisible(i == m_current);
    }
}

void OvPageView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Every built page is one viewport in size, so the view stays on its page through any resize.
    for (const QPointer<QWidget> &page : std::as_const(m_pages)) {
        if (page)
            page->setGeometry(rect());
    }
}

void OvPageView::wheelEvent(QWheelEvent *event)
{
    // The strip never scrolls by hand; the wheel goes no further either.
    event->accept();
}

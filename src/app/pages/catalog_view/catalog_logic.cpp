/*
 * Holds the two lists of a catalogue together with the tab controller that switches between them,
 * and brings a given node into view. Each list's logic is made on first request, parented to this
 * object and reused afterwards. A tab change starts at the controller, and its signal copies the
 * index into the observable.
 */
#include "pages/catalog_view/catalog_logic.h"

#include <chrono>

#include <QPointer>

#include <qcoro/qcorotimer.h>

#include "pages/book_page/book_logic.h"
#include "pages/book_page/tab_controller.h"
#include "pages/catalog_view/catalog_view.h"
#include "pages/catalog_view/group_list_logic.h"
#include "widgets/ov_dialog/dialog_utils.h"

CatalogLogic::CatalogLogic(BookLogic *bookLogic, CatalogScene scene, QObject *parent)
    : QObject(parent)
    , m_bookLogic(bookLogic)
    , m_scene(scene)
    , m_tabController(new TabController(2, 0, this))
{
    // This link runs one way: to switch the tab, go through the controller, as animateToNode does.
    connect(m_tabController, &TabController::indexChanged, this, [this](int index) { m_tabIndex.set(index); });
}

GroupListLogic *CatalogLogic::catalogListLogic()
{
    if (!m_catalogListLogic)
        m_catalogListLogic = new GroupListLogic(&m_bookLogic->catalogNodes(), m_scene, m_bookLogic, this);
    return m_catalogListLogic;
}

GroupListLogic *CatalogLogic::relateListLogic()
{
    if (!m_relateListLogic)
        m_relateListLogic = new GroupListLogic(&m_bookLogic->relateNodes(), m_scene, m_bookLogic, this);
    return m_relateListLogic;
}

void CatalogLogic::showDialog()
{
    DialogUtils::BottomOptions options;
    options.barrierColor = QColor::fromRgba(0x60000000);
    options.elevation = 10;
    options.isScrollControlled = true;
    options.forceDarkTheme = m_scene == CatalogScene::readerPage;
    DialogUtils::showBottomDialog(new CatalogView(this, true), options);
}

QCoro::Task<> CatalogLogic::animateToNode(QString id)
{
    // This object may be destroyed during the wait below, so the guard is tested before any member
    // is used again; id is a by-value parameter and survives.
    QPointer<CatalogLogic> self(this);
    const std::optional<OvNode> node = m_bookLogic->getNode(id);
    if (!node)
        co_return;
    int tab = -1;
    if (node->volume() || node->isChapter())
        tab = 0;
    else if (node->isRelate())
        tab = 1;
    if (tab < 0)
        co_return;
    // A tab already shown needs no wait, and its list is scrolled straight away.
    if (m_tabController->index() != tab) {
        m_tabController->animateTo(tab);
        co_await QCoro::sleepFor(std::chrono::milliseconds(tabSwitchWaitMs));
        if (!self)
            co_return;
    }
    (tab == 0 ? catalogListLogic() : relateListLogic())->animateToNode(id);
}

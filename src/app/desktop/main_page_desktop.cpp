#include "desktop/main_page_desktop.h"

#include <QHBoxLayout>

#include "core/logic/logic_utils.h"
#include "desktop/main_page_header.h"
#include "desktop/main_page_navigation.h"
#include "pages/main_page/main_page_logic.h"
#include "widgets/ov_navigator/app.h"
#include "widgets/ov_navigator/navigator_key.h"
#include "widgets/ov_navigator/ov_navigator.h"
#include "widgets/ov_page/ov_page.h"
#include "widgets/ov_page_view/ov_page_view.h"

MainPageDesktop::MainPageDesktop(QWidget *parent)
    : OvStatefulView(parent)
{
    setObjectName(QStringLiteral("mainPageDesktop"));
    m_logic = LogicUtils::putPermanent(new MainPageLogic);
}

MainPageLogic *MainPageDesktop::logic() const
{
    return m_logic;
}

OvPageView *MainPageDesktop::pageView() const
{
    return m_pageView;
}

QCoro::Task<> MainPageDesktop::start()
{
    if (OvNavigator *navigator = App::navigatorKey()->currentState()) {
        auto *page = new MainPageDesktop;
        navigator->replaceAll(page);
        // In the same turn as the window's route: no frame of the window is painted before the lock is over it.
        if (MainPageLogic *logic = page->logic())
            logic->checkLock();
    }
    co_return;
}

QWidget *MainPageDesktop::onBuild()
{
    // No colours are read here: the page view and its controller are made once, and the parts that show
    // colours are views of their own that rebuild alone.
    auto *body = new QWidget;
    auto *row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(new MainPageNavigation(m_logic));
    if (m_logic) {
        const QPointer<MainPageLogic> logic(m_logic);
        m_pageView = new OvPageView(m_logic->desktopPages(), m_logic->pageController(), [logic](int index) {
            if (logic)
                logic->onPageChanged(index);
        });
        m_pageView->setObjectName(QStringLiteral("mainPageView"));
        row->addWidget(m_pageView, 1);
    }
    OvPageOptions options;
    options.header = new MainPageHeader(m_logic);
    options.resizeToAvoidBottomInset = false;
    return new OvPage(body, options);
}

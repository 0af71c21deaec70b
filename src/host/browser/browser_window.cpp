#include "browser_window.h"

#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <QWindow>

BrowserWindow::BrowserWindow()
    // A profile without a storage name is off the record: cookies, storage and cache stay in memory and go with it.
    : m_profile(new QWebEngineProfile(this))
    , m_view(new QWebEngineView(this))
{
    setObjectName(QStringLiteral("inAppBrowser"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_view->setPage(new QWebEnginePage(m_profile, m_view));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
}

BrowserWindow::~BrowserWindow()
{
    // A page must go before its profile; as children they would go in the other order.
    delete m_view;
}

void BrowserWindow::stayAbove(WId owner)
{
    m_owner.reset(QWindow::fromWinId(owner));
    if (!m_owner)
        return;
    winId();
    windowHandle()->setTransientParent(m_owner.get());
}

#include "linux_web_view.h"

#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include "platform/url_opener_service.h"

namespace {

// A window with one web view on a profile of its own that keeps nothing on disk.
class BrowserWindow final : public QWidget
{
public:
    explicit BrowserWindow(QWidget *over)
        : QWidget(over, Qt::Window)
        // A profile without a storage name is off the record: cookies, storage and cache stay in memory and go
        // with it.
        , m_profile(new QWebEngineProfile(this))
        , m_view(new QWebEngineView(this))
    {
        setObjectName(QStringLiteral("inAppBrowser"));
        setAttribute(Qt::WA_DeleteOnClose);
        m_view->setPage(new QWebEnginePage(m_profile, m_view));
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_view);
    }

    ~BrowserWindow() override
    {
        // A page must go before its profile; as children they would go in the other order.
        delete m_view;
    }

    QWebEngineView *view() const { return m_view; }
    QWebEngineProfile *profile() const { return m_profile; }

private:
    QWebEngineProfile *m_profile;
    QWebEngineView *m_view;
};

class BrowserSession final : public WebViewSession
{
public:
    BrowserSession(const QUrl &url, const QString &title, const QRect &geometry, QWidget *over)
    {
        auto *window = new BrowserWindow(over);
        m_window = window;
        window->setWindowTitle(title);
        window->setGeometry(geometry);
        QWebEngineView *view = window->view();
        connect(view, &QWebEngineView::loadFinished, this, [this, view](bool) { Q_EMIT pageLoaded(view->url()); });
        connect(window, &QObject::destroyed, this, [this] {
            Q_EMIT closed();
            deleteLater();
        });
        view->load(url);
        window->show();
    }

    void close() override
    {
        if (m_window)
            m_window->close();
    }

private:
    QPointer<QWidget> m_window;
};

} // namespace

LinuxWebView::LinuxWebView(QWidget *mainWindow)
    : m_mainWindow(mainWindow)
{ }

WebViewSession *LinuxWebView::open(const QUrl &url, const QString &title, const QRect &geometry)
{
    if (!UrlOpenerService::isWebUrl(url))
        return nullptr;
    return new BrowserSession(url, title, geometry, m_mainWindow);
}

#include "linux_web_view.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <QWebEngineView>

#include "platform/url_opener_service.h"

namespace {

class BrowserSession final : public WebViewSession
{
public:
    BrowserSession(const QUrl &url, const QString &title, QWidget *over)
    {
        m_window = new QWidget(over, Qt::Window);
        m_window->setAttribute(Qt::WA_DeleteOnClose);
        m_window->setWindowTitle(title);
        m_window->resize(900, 700);
        auto *layout = new QVBoxLayout(m_window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *view = new QWebEngineView(m_window);
        layout->addWidget(view);
        connect(view, &QWebEngineView::loadFinished, this, [this, view](bool) { Q_EMIT pageLoaded(view->url()); });
        connect(m_window, &QObject::destroyed, this, [this] {
            Q_EMIT closed();
            deleteLater();
        });
        if (const QScreen *screen = QGuiApplication::screenAt(QCursor::pos()))
            m_window->move(screen->availableGeometry().center() - m_window->rect().center());
        view->load(url);
        m_window->show();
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

WebViewSession *LinuxWebView::open(const QUrl &url, const QString &title)
{
    if (!UrlOpenerService::isWebUrl(url))
        return nullptr;
    return new BrowserSession(url, title, m_mainWindow);
}

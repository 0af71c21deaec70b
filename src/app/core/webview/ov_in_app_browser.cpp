/*
 * Wraps one WebViewSession from the platform's web view service and forwards its signals.
 * openUrl() stores the load callback, works out the window's place and connects the session; each
 * loaded page then goes to the callback first and to the signal second. The object schedules its
 * own deletion when opening fails or the session closes, so callers should not keep a bare
 * pointer.
 */
#include "core/webview/ov_in_app_browser.h"

#include "platform/platform_services.h"
#include "platform/screen_geometry_service.h"
#include "platform/web_view_service.h"

OvInAppBrowser::OvInAppBrowser(QObject *parent)
    : QObject(parent)
{ }

OvInAppBrowser::~OvInAppBrowser()
{
    close();
}

QRect OvInAppBrowser::windowGeometry(const QRect &available)
{
    if (!available.isValid())
        return QRect(0, 0, width, height);
    // On an available area of 1920 by 1040 at the origin this gives x = 610 and y = 295.
    const int x = available.x() + (available.width() - width) / 2;
    const int y = available.y() + (available.height() - height) / 2;
    return QRect(qMax(0, x), qMax(0, y), width, height);
}

bool OvInAppBrowser::openUrl(LoadCallback onLoadStop, const QUrl &url)
{
    m_onLoadStop = std::move(onLoadStop);
    const std::shared_ptr<WebViewService> service = PlatformServices::get<WebViewService>();
    const std::shared_ptr<ScreenGeometryService> screens = PlatformServices::get<ScreenGeometryService>();
    const QRect geometry = windowGeometry(screens ? screens->availableGeometryUnderPointer() : QRect());
    WebViewSession *session = service ? service->open(url, QStringLiteral("登录"), geometry) : nullptr;
    if (!session) {
        deleteLater();
        return false;
    }
    m_session = session;
    connect(session, &WebViewSession::pageLoaded, this, [this](const QUrl &loaded) {
        // A copy runs: the callback may close this browser, which drops the stored one.
        if (const LoadCallback callback = m_onLoadStop)
            callback(this, loaded);
        Q_EMIT pageLoaded(loaded);
    });
    connect(session, &WebViewSession::failed, this, &OvInAppBrowser::failed);
    connect(session, &WebViewSession::closed, this, [this] {
        // Cleared before the signal, so isOpen() is already false for whoever handles closed().
        m_session = nullptr;
        Q_EMIT closed();
        deleteLater();
    });
    return true;
}

bool OvInAppBrowser::isOpen() const
{
    return !m_session.isNull();
}

void OvInAppBrowser::close()
{
    // Dropped first, so a page that still finishes while the session closes calls nobody.
    m_onLoadStop = nullptr;
    if (m_session)
        m_session->close();
}

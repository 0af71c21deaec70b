/*
 * Opens web addresses through the first route available: a replacement function if one is set,
 * then the registered opener service, then Qt's desktop services. The web check comes before all
 * three, so a replacement does not see other addresses either. Clipboard copying is independent of
 * this.
 */
#include "core/utils/open_utils.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QLoggingCategory>

#include "platform/platform_services.h"
#include "platform/url_opener_service.h"

namespace {

Q_LOGGING_CATEGORY(lcOpen, "plumeo.open")

std::function<void(const QUrl &)> &opener()
{
    static std::function<void(const QUrl &)> s_opener;
    return s_opener;
}

} // namespace

void OpenUtils::openBrowser(const QString &address)
{
    const QUrl url(address);
    // Only web pages leave the program, whoever opens them.
    if (!UrlOpenerService::isWebUrl(url)) {
        // Logs the scheme alone, which keeps the rest of the address out of the log.
        qCWarning(lcOpen) << "refused to open a non-web address, scheme" << url.scheme();
        return;
    }
    if (opener()) {
        opener()(url);
        return;
    }
    if (const std::shared_ptr<UrlOpenerService> service = PlatformServices::get<UrlOpenerService>())
        service->openUrl(url);
    else
        QDesktopServices::openUrl(url);
}

void OpenUtils::setOpener(std::function<void(const QUrl &)> o)
{
    opener() = std::move(o);
}

void ClipboardUtils::copy(const QString &text)
{
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        QGuiApplication::clipboard()->setText(text);
}

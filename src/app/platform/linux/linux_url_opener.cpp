/*
 * Passes web addresses to the desktop and returns whether it took them.
 */
#include "platform/linux/linux_url_opener.h"

#include <QDesktopServices>
#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcUrl, "plumeo.platform.url")
}

bool LinuxUrlOpener::openUrl(const QUrl &url)
{
    if (!isWebUrl(url)) {
        // Logs the scheme alone, which keeps the address out of the log.
        qCWarning(lcUrl) << "refused to open a non-web address, scheme" << url.scheme();
        return false;
    }
    return QDesktopServices::openUrl(url);
}

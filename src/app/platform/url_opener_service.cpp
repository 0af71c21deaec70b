/*
 * Tests whether a URL is valid, names a host and uses a web scheme.
 */
#include "platform/url_opener_service.h"

bool UrlOpenerService::isWebUrl(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty()
        && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

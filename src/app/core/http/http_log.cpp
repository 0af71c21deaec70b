/*
 * Holds the HTTP log category, a process-wide switch for request logging that starts off when
 * NDEBUG is defined, and the address shortening for failure lines.
 */
#include "core/http/http_log.h"

#include <QUrl>

Q_LOGGING_CATEGORY(lcHttp, "plumeo.http")

namespace {

#ifdef NDEBUG
bool s_enabled = false;
#else
bool s_enabled = true;
#endif

} // namespace

bool HttpLog::enabled()
{
    return s_enabled;
}

void HttpLog::setEnabled(bool enabled)
{
    s_enabled = enabled;
}

QString HttpLog::safeAddress(const QUrl &url)
{
    return url.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
}

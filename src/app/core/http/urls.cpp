/*
 * Reads the server and website addresses from the settings on every call and builds further
 * addresses from them. A server address that fails the checks becomes an empty QUrl, which api()
 * passes on, so callers must test for it. The origin and loopback tests also decide which
 * redirects ReplyGuard follows.
 */
#include "core/http/urls.h"

#include <QHostAddress>

#include "core/http/http_log.h"
#include "core/setting/sp_utils.h"

namespace {

QString withoutTrailingSlash(QString text)
{
    while (text.endsWith(QLatin1Char('/')))
        text.chop(1);
    return text;
}

} // namespace

QUrl Urls::serverBase()
{
    const QString stored = SpUtils::getString(QString::fromLatin1(serverKey), QString::fromLatin1(defaultServer));
    const QUrl base(withoutTrailingSlash(stored), QUrl::StrictMode);
    // User info, a query or a fragment is refused too, since api() only replaces the path and
    // would carry them into its result.
    if (!base.isValid() || base.host().isEmpty() || !isSecureOrLoopback(base) || !base.userInfo().isEmpty()
        || base.hasQuery() || base.hasFragment()) {
        qCWarning(lcHttp).noquote() << "server address refused:" << HttpLog::safeAddress(base);
        return QUrl();
    }
    return base;
}

QCoro::Task<> Urls::setServerBase(QUrl base)
{
    return SpUtils::putString(QString::fromLatin1(serverKey), base.toString());
}

QUrl Urls::api(const QString &path)
{
    QUrl url = serverBase();
    if (url.isEmpty())
        return url;
    // A base path of /v1 and the path user/info give /v1/plumeo/app/user/info. setPath takes a
    // question mark as part of the path, so no query can be passed here.
    url.setPath(withoutTrailingSlash(url.path()) + QStringLiteral("/plumeo/app/") + path);
    return url;
}

QUrl Urls::website()
{
    const QString stored = SpUtils::getString(QString::fromLatin1(websiteKey), QString::fromLatin1(defaultWebsite));
    return QUrl(withoutTrailingSlash(stored));
}

QCoro::Task<> Urls::setWebsite(QUrl site)
{
    return SpUtils::putString(QString::fromLatin1(websiteKey), site.toString());
}

QUrl Urls::versionInfo()
{
    // Joined as text so that # starts the fragment; setPath would encode it.
    return QUrl(website().toString() + QStringLiteral("/#/version/pc"));
}

bool Urls::isSecureOrLoopback(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    return scheme == QLatin1String("http") && isLoopback(url);
}

bool Urls::isLoopback(const QUrl &url)
{
    // By address only: a name such as "localhost" is resolved elsewhere and could point anywhere.
    const QHostAddress address(url.host());
    return !address.isNull() && address.isLoopback();
}

bool Urls::sameOrigin(const QUrl &a, const QUrl &b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    const QString scheme = a.scheme().toLower();
    // An https address without a port thus equals one with port 443.
    const int defaultPort = scheme == QLatin1String("https") ? 443 : 80;
    return scheme == b.scheme().toLower() && a.host().compare(b.host(), Qt::CaseInsensitive) == 0
        && a.port(defaultPort) == b.port(defaultPort);
}

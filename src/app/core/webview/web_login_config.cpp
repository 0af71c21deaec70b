/*
 * Reads the sign-in endpoints and identifiers from the preferences on each call, so a changed
 * value applies to the next address built.
 */
#include "core/webview/web_login_config.h"

#include "core/http/urls.h"
#include "core/setting/sp_utils.h"

namespace {

QString stored(const char *key, const char *fallback)
{
    QString text = SpUtils::getString(QString::fromLatin1(key), QString::fromLatin1(fallback));
    while (text.endsWith(QLatin1Char('/')))
        text.chop(1);
    return text;
}

} // namespace

QString WebLoginConfig::wxHost()
{
    return stored(wxHostKey, defaultWxHost);
}

QString WebLoginConfig::qqHost()
{
    return stored(qqHostKey, defaultQqHost);
}

QString WebLoginConfig::wxAppId()
{
    return stored(wxAppIdKey, defaultWxAppId);
}

QString WebLoginConfig::qqClientId()
{
    return stored(qqClientIdKey, defaultQqClientId);
}

QUrl WebLoginConfig::redirectPage()
{
    return QUrl(Urls::website().toString() + QLatin1String(redirectPath));
}

QCoro::Task<> WebLoginConfig::setHosts(QString wxHost, QString qqHost)
{
    // The hosts are stored one after the other; if the first write throws, the second is not
    // tried.
    co_await SpUtils::putString(QString::fromLatin1(wxHostKey), wxHost);
    co_await SpUtils::putString(QString::fromLatin1(qqHostKey), qqHost);
}

/*
 * Opens a sign-in page and checks each loaded address until one is the redirect page with a valid
 * code. open() takes the expected state from the address it is given, and its load callback runs
 * codeFrom() on every page. The first match closes the browser and only then hands the code over.
 */
#include "core/webview/third_login_browser.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QUrlQuery>

#include "core/webview/ov_in_app_browser.h"
#include "core/webview/web_login_config.h"

namespace {

int effectivePort(const QUrl &url)
{
    const QString scheme = url.scheme();
    return url.port(scheme == QLatin1String("https") ? 443 : scheme == QLatin1String("http") ? 80 : -1);
}

// The one value of a query key; none when it is missing or given more than once.
std::optional<QString> single(const QUrlQuery &query, const QString &key)
{
    const QStringList values = query.allQueryItemValues(key, QUrl::FullyDecoded);
    if (values.size() != 1)
        return std::nullopt;
    return values.first();
}

} // namespace

std::optional<QString> ThirdLoginBrowser::codeFrom(
    const QUrl &loaded, const QUrl &redirect, const QString &expectedState)
{
    if (!loaded.isValid() || !redirect.isValid() || expectedState.isEmpty())
        return std::nullopt;
    if (loaded.scheme() != redirect.scheme() || loaded.host() != redirect.host()
        || effectivePort(loaded) != effectivePort(redirect) || !loaded.userInfo().isEmpty()
        || loaded.path(QUrl::FullyEncoded) != redirect.path(QUrl::FullyEncoded))
        return std::nullopt;
    const QUrlQuery query(loaded);
    const std::optional<QString> code = single(query, QStringLiteral("code"));
    const std::optional<QString> state = single(query, QStringLiteral("state"));
    if (!code || code->isEmpty() || !state || *state != expectedState)
        return std::nullopt;
    return code;
}

QString ThirdLoginBrowser::newState()
{
    // Four 32-bit words are 16 bytes, or 32 hex digits, which need no escaping in a query.
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(words), sizeof(words)).toHex());
}

OvInAppBrowser *ThirdLoginBrowser::open(const QUrl &url, OnCode onCode)
{
    // An address without a state leaves this empty; codeFrom() then refuses every page and onCode
    // is never called.
    const QString expected = QUrlQuery(url).queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded);
    const QUrl redirect = WebLoginConfig::redirectPage();
    // The application is the parent, so a browser still open at exit is destroyed with it.
    auto *browser = new OvInAppBrowser(QCoreApplication::instance());
    const bool opened = browser->openUrl(
        [expected, redirect, onCode = std::move(onCode)](OvInAppBrowser *from, const QUrl &loaded) {
            const std::optional<QString> code = codeFrom(loaded, redirect, expected);
            if (!code)
                return;
            // close() drops this callback: later loads of the closing window find nothing to call.
            const OnCode handOver = onCode;
            from->close();
            if (handOver)
                handOver(*code);
        },
        url);
    return opened ? browser : nullptr;
}

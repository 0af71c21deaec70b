#include "core/utils/open_utils.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>

namespace {

std::function<void(const QUrl &)> &opener()
{
    static std::function<void(const QUrl &)> s_opener;
    return s_opener;
}

} // namespace

void OpenUtils::openBrowser(const QString &address)
{
    const QUrl url(address);
    if (opener())
        opener()(url);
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

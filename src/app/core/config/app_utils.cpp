/*
 * Holds the version text and three replaceable callbacks in file-level variables, and sends
 * quitting and restarting through those callbacks. Each setter overwrites the previous callback,
 * so the last one installed wins. Quitting falls back to Qt when no callback is set.
 */
#include "core/config/app_utils.h"

#include <QCoreApplication>
#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcApp, "plumeo.app")

QString s_appVersion = QStringLiteral(PLUMEO_VERSION);
std::function<QCoro::Task<>()> s_syncBeforeExit;
std::function<void()> s_restart;
std::function<void()> s_quit;

} // namespace

QString AppUtils::appVersion()
{
    return s_appVersion;
}

void AppUtils::init()
{
    const QString version = QCoreApplication::applicationVersion();
    qCInfo(lcApp).noquote() << QStringLiteral("info:") + QCoreApplication::applicationName() + QLatin1Char(' ')
            + version;
    // An empty application version leaves the built-in one in place.
    if (!version.isEmpty())
        s_appVersion = version;
}

QCoro::Task<> AppUtils::exitApp(bool needSync)
{
    // If the step throws, the exception leaves the coroutine here and the quit is not reached.
    if (needSync && s_syncBeforeExit)
        co_await s_syncBeforeExit();
    if (s_quit)
        s_quit();
    else
        QCoreApplication::quit();
}

void AppUtils::restartApp()
{
    if (s_restart)
        s_restart();
    else
        qCWarning(lcApp) << "restart requested before the application root installed its handler";
}

void AppUtils::setSyncBeforeExit(std::function<QCoro::Task<>()> step)
{
    s_syncBeforeExit = std::move(step);
}

void AppUtils::setRestartHandler(std::function<void()> handler)
{
    s_restart = std::move(handler);
}

void AppUtils::setQuitHandler(std::function<void()> handler)
{
    s_quit = std::move(handler);
}

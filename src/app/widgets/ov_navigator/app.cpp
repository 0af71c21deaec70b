/*
 * Keeps the program-wide navigator key, route observer and root object in function-local statics,
 * created when first asked for.
 */
#include "widgets/ov_navigator/app.h"

#include <QCoreApplication>
#include <QPointer>

#include "widgets/ov_navigator/navigator_key.h"
#include "widgets/ov_navigator/route_observer.h"

namespace {

QPointer<NavigatorKey> &keySlot()
{
    static QPointer<NavigatorKey> key;
    return key;
}

QPointer<QObject> &vsyncSlot()
{
    static QPointer<QObject> root;
    return root;
}

} // namespace

NavigatorKey *App::navigatorKey()
{
    if (!keySlot())
        keySlot() = new NavigatorKey(qApp);
    return keySlot();
}

void App::renewNavigatorKey()
{
    // Deleted later, so code still running with the old key can finish; navigatorKey() already
    // returns the new one.
    if (keySlot())
        keySlot()->deleteLater();
    keySlot() = new NavigatorKey(qApp);
}

RouteObserver &App::routeObserver()
{
    static RouteObserver observer;
    return observer;
}

QObject *App::vsync()
{
    return vsyncSlot();
}

void App::setVsync(QObject *root)
{
    vsyncSlot() = root;
}

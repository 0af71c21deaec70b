#pragma once

#include <QObject>

class NavigatorKey;
class RouteObserver;

// The program-wide statics of the application root, usable before the root itself is built.
class App final
{
public:
    // The key of the root navigator, made on first use; renewNavigatorKey gives a new one when the tree restarts.
    static NavigatorKey *navigatorKey();
    static void renewNavigatorKey();
    // The route observer of the root navigator, made on first use and never replaced.
    static RouteObserver &routeObserver();
    // The application root: the owner and tick source of animations made outside any screen. Null until the root
    // is built; the root sets it at every build.
    static QObject *vsync();
    static void setVsync(QObject *root);

private:
    App() = delete;
};

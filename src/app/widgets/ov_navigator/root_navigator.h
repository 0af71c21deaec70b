#pragma once

class OvNavigator;
class QWidget;

// The root navigator of the main window: fills the window, answers to App::navigatorKey, reports its routes to
// App::routeObserver and then to the pop-up system (which closes the open pop-up when a route goes), and carries
// the toasts; lifecycle observers follow the application's state from then on. The application root makes it;
// tests and the gallery make one the same way.
class RootNavigator final
{
public:
    // Makes the navigator as the window's only content and sets App::vsync to the window.
    static OvNavigator *install(QWidget *window);

private:
    RootNavigator() = delete;
};

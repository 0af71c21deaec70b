#pragma once

#include <functional>

#include <QString>

#include <qcoro/qcorotask.h>

// The application's version, quit and restart.
class AppUtils final
{
public:
    // The version from the package information; before init() the version the program was built as.
    static QString appVersion();
    // Reads the package information after the privacy consent and logs it.
    static void init();

    // Quits the program. With needSync, the step the sync module installs runs first and is waited for (it
    // sends pending changes behind a loading dialog when someone is signed in and anything waits).
    static QCoro::Task<> exitApp(bool needSync = false);
    // Restarts the screen tree from its root through the handler the application root installs.
    static void restartApp();

    static void setSyncBeforeExit(std::function<QCoro::Task<>()> step);
    static void setRestartHandler(std::function<void()> handler);
    // Tests replace the quit itself; an empty function restores QCoreApplication::quit.
    static void setQuitHandler(std::function<void()> handler);

private:
    AppUtils() = delete;
};

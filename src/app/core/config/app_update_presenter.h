#pragma once

#include <QString>

struct AppUpdateBean;

// What the update check shows. The widget layer installs one at start-up (toasts and the update dialog);
// tests install a recording one.
class AppUpdatePresenter
{
public:
    virtual ~AppUpdatePresenter() = default;

    virtual void toast(const QString &text) = 0;
    // Opens the update dialog for the bean; its buttons call AppUpdateUtils.
    virtual void showUpdateDialog(const AppUpdateBean &bean) = 0;
};

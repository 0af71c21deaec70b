#pragma once

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

#include "core/beans/app_config_bean.h"
#include "core/utils/observable.h"

// The configuration request: tells the server about this installation and keeps the server's configuration
// in the preference "appConfig".
class AppConfigUtils final
{
public:
    static constexpr const char *key = "appConfig";

    // The stored configuration, or the default one; read from the preference on first use.
    static Observable<AppConfigBean> &appConfigBean();

    // Sends the device description; a configuration received is stored, and the observable is read again
    // from the preference in every case.
    static QCoro::Task<> request();

    // The signed-in user's id, or nothing when signed out. The account module installs it.
    static void setUserIdProvider(std::function<std::optional<qint64>()> provider);

private:
    static AppConfigBean readStored();

    AppConfigUtils() = delete;
};

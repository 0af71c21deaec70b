/*
 * Sends the installation's description to the server and publishes the configuration kept in the
 * preferences. A good answer is handed to the preference store as JSON, and the observable is then
 * set from the store, not from the answer. A failed request therefore leaves the stored
 * configuration in force.
 */
#include "core/config/app_config_utils.h"

#include "core/beans/app_info_bean.h"
#include "core/config/app_utils.h"
#include "core/config/device_id_utils.h"
#include "core/config/device_utils.h"
#include "core/http/api.h"
#include "core/setting/sp_utils.h"
#include "core/utils/task_utils.h"

namespace {

// Returns a reference, so the same function serves for calling the provider and for replacing it.
std::function<std::optional<qint64>()> &userIdProvider()
{
    static std::function<std::optional<qint64>()> s_provider;
    return s_provider;
}

} // namespace

Observable<AppConfigBean> &AppConfigUtils::appConfigBean()
{
    static Observable<AppConfigBean> s_bean(readStored());
    return s_bean;
}

QCoro::Task<> AppConfigUtils::request()
{
    AppInfoBean info;
    // Without an installed provider the request goes out as if nobody were signed in.
    info.userId = userIdProvider() ? userIdProvider()() : std::nullopt;
    info.utdid = co_await DeviceIdUtils::getDeviceId();
    info.appVersion = AppUtils::appVersion();
    info.sysVersion = DeviceUtils::sysVersion();
    info.deviceManufacturer = DeviceUtils::deviceManufacturer();
    info.deviceModel = DeviceUtils::deviceModel();
    const Result<AppConfigBean> result = co_await Api::getAppConfig(std::move(info));
    // Success needs both code 0 and data, as the data is dereferenced next.
    if (result.code == 0 && result.data)
        TaskUtils::fireAndForget(SpUtils::putString(QString::fromLatin1(key), result.data->toJson()),
            QStringLiteral("store the configuration"));
    appConfigBean().set(readStored());
}

void AppConfigUtils::setUserIdProvider(std::function<std::optional<qint64>()> provider)
{
    userIdProvider() = std::move(provider);
}

AppConfigBean AppConfigUtils::readStored()
{
    // Text that does not parse as a JSON object leads to the default configuration.
    if (auto stored = AppConfigBean::fromJson(SpUtils::getString(QString::fromLatin1(key), QString())))
        return *stored;
    return AppConfigBean{QString::fromLatin1(AppConfigBean::defaultQqGroupNum)};
}

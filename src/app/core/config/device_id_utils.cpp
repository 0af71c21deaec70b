/*
 * Reads the identifier through SpUtils and, when none is found, creates a UUID and writes it back.
 */
#include "core/config/device_id_utils.h"

#include <QLoggingCategory>

#include "core/setting/sp_error.h"
#include "core/setting/sp_utils.h"
#include "core/utils/id_utils.h"

namespace {

Q_LOGGING_CATEGORY(lcDevice, "plumeo.device")

} // namespace

QCoro::Task<QString> DeviceIdUtils::getDeviceId()
{
    QString id = SpUtils::getString(QString::fromLatin1(key), QString());
    // An empty stored text counts as no identifier.
    if (!id.isEmpty())
        co_return id;
    id = IdUtils::createUUID();
    try {
        co_await setDeviceId(id);
    } catch (const SpError &e) {
        // Only SpError is absorbed here; any other exception reaches the caller.
        qCWarning(lcDevice) << "device id not stored:" << e.what();
    }
    co_return id;
}

QCoro::Task<> DeviceIdUtils::setDeviceId(QString id)
{
    return SpUtils::putString(QString::fromLatin1(key), std::move(id));
}

#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

// The installation's identifier: made once, then kept in the preference "deviceId".
class DeviceIdUtils final
{
public:
    static constexpr const char *key = "deviceId";

    // The stored identifier; the first call makes one and stores it before returning it. When the store cannot
    // be written the new identifier is still returned (and the failure logged).
    static QCoro::Task<QString> getDeviceId();
    static QCoro::Task<> setDeviceId(QString id);

private:
    DeviceIdUtils() = delete;
};

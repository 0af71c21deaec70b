#pragma once

#include <QString>

// The installation's identifier: made once, then kept in the preference "deviceId".
class DeviceIdUtils final
{
public:
    static constexpr const char *key = "deviceId";

    // The stored identifier; the first call makes and stores a new one.
    static QString getDeviceId();
    static void setDeviceId(const QString &id);

private:
    DeviceIdUtils() = delete;
};

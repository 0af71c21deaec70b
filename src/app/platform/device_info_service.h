#pragma once

#include <QString>

// The description of the machine that the configuration request reports.
struct DeviceInfo
{
    QString systemName;
    QString systemVersion;
    QString manufacturer;
    QString model;

    bool operator==(const DeviceInfo &) const = default;
};

class DeviceInfoService
{
public:
    static constexpr const char *serviceName = "device information";

    virtual ~DeviceInfoService() = default;
    virtual DeviceInfo deviceInfo() const = 0;
};

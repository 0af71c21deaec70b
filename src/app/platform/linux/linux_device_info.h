#pragma once

#include <QString>

#include "platform/device_info_service.h"

// The distribution and its version, and the machine's maker and model as the firmware tables give them.
class LinuxDeviceInfo final : public DeviceInfoService
{
public:
    // The folder holding sys_vendor and product_name; tests point it elsewhere.
    explicit LinuxDeviceInfo(QString dmiFolder = QStringLiteral("/sys/class/dmi/id"));

    DeviceInfo deviceInfo() const override;

private:
    QString m_dmiFolder;
};

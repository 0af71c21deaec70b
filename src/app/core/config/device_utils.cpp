/*
 * Settles the platform at compile time from the header's flags and keeps three descriptive texts
 * that init() fills. The platform word and the manufacturer text both derive from that one
 * platform choice.
 */
#include "core/config/device_utils.h"

#include <QSysInfo>

namespace {

QString s_sysVersion;
QString s_deviceManufacturer;
QString s_deviceModel;

} // namespace

DeviceUtils::TargetPlatform DeviceUtils::targetPlatform()
{
    if constexpr (isMacOS)
        return TargetPlatform::MacOS;
    if constexpr (isWindows)
        return TargetPlatform::Windows;
    return TargetPlatform::Linux;
}

QString DeviceUtils::platformWord()
{
    switch (targetPlatform()) {
    case TargetPlatform::MacOS:
        return QStringLiteral("macos");
    case TargetPlatform::Windows:
        return QStringLiteral("windows");
    case TargetPlatform::Android:
        return QStringLiteral("android");
    case TargetPlatform::IOS:
        return QStringLiteral("ios");
    case TargetPlatform::Linux:
        break;
    }
    return QStringLiteral("linux");
}

void DeviceUtils::init()
{
    s_sysVersion = QSysInfo::prettyProductName();
    // Only macOS differs from its platform word: "mac" here against "macos" there; Windows gives
    // "windows" in both.
    s_deviceManufacturer = isMacOS ? QStringLiteral("mac") : platformWord();
    s_deviceModel = QString();
}

QString DeviceUtils::sysVersion()
{
    return s_sysVersion;
}

QString DeviceUtils::deviceManufacturer()
{
    return s_deviceManufacturer;
}

QString DeviceUtils::deviceModel()
{
    return s_deviceModel;
}

double DeviceUtils::size(double value, const Sizes &sizes)
{
    // The android and ios entries are not read. With value 10, desktop 12 and no mac, the result
    // is 12.
    if (sizes.mac)
        return *sizes.mac;
    if (sizes.desktop)
        return *sizes.desktop;
    return value;
}

/*
 * Builds the package description afresh on each call.
 */
#include "platform/linux/linux_package_info.h"

#include <QCoreApplication>

PackageInfo LinuxPackageInfo::packageInfo() const
{
    PackageInfo info;
    info.appName = QStringLiteral("墨舟");
    info.packageName = QCoreApplication::applicationName();
    info.version = QStringLiteral(PLUMEO_VERSION);
    // The part after the last dot: "1.4.27" gives "27", and a version without dots comes back
    // whole.
    info.buildNumber = QStringLiteral(PLUMEO_VERSION).section(QLatin1Char('.'), -1);
    return info;
}

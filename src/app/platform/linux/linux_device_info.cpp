/*
 * Combines what Qt knows about the system with two small text files from the given folder. A file
 * that cannot be opened leaves its field empty instead of failing the whole description.
 */
#include "platform/linux/linux_device_info.h"

#include <QDir>
#include <QFile>
#include <QSysInfo>

namespace {

QString readLine(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // These files are a few bytes long; a bounded read keeps a strange file from costing anything.
    return QString::fromUtf8(file.read(256)).trimmed();
}

} // namespace

LinuxDeviceInfo::LinuxDeviceInfo(QString dmiFolder)
    : m_dmiFolder(std::move(dmiFolder))
{ }

DeviceInfo LinuxDeviceInfo::deviceInfo() const
{
    const QDir dmi(m_dmiFolder);
    DeviceInfo info;
    info.systemName = QSysInfo::prettyProductName();
    info.systemVersion = QSysInfo::productVersion();
    // Qt reports "unknown" when it cannot tell the version, so the kernel version stands in.
    if (info.systemVersion.isEmpty() || info.systemVersion == QLatin1String("unknown"))
        info.systemVersion = QSysInfo::kernelVersion();
    info.manufacturer = readLine(dmi.filePath(QStringLiteral("sys_vendor")));
    info.model = readLine(dmi.filePath(QStringLiteral("product_name")));
    return info;
}

/*
 * Looks through the interfaces and stops at the first that qualifies.
 */
#include "platform/linux/linux_connectivity.h"

#include <QNetworkInterface>

bool LinuxConnectivity::hasNetwork() const
{
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &iface : interfaces) {
        const auto flags = iface.flags();
        // Up means enabled, running means it has resources such as a connected cable; both are
        // required.
        if (!flags.testFlag(QNetworkInterface::IsUp) || !flags.testFlag(QNetworkInterface::IsRunning)
            || flags.testFlag(QNetworkInterface::IsLoopBack))
            continue;
        if (!iface.addressEntries().isEmpty())
            return true;
    }
    return false;
}

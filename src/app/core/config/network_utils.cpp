/*
 * Judges connectivity from Qt's network information, loading its backend on demand.
 */
#include "core/config/network_utils.h"

#include <QNetworkInformation>

bool NetworkUtils::isConnected()
{
    if (!QNetworkInformation::instance())
        QNetworkInformation::loadDefaultBackend();
    const QNetworkInformation *information = QNetworkInformation::instance();
    if (!information || !information->supports(QNetworkInformation::Feature::Reachability))
        return true;
    // Local-only or unknown reachability still counts as connected.
    return information->reachability() != QNetworkInformation::Reachability::Disconnected;
}

#include "core/config/device_id_utils.h"

#include "core/config/config_prefs.h"
#include "core/utils/id_utils.h"

QString DeviceIdUtils::getDeviceId()
{
    QString id = ConfigPrefs::text(QString::fromLatin1(key));
    if (id.isEmpty()) {
        id = IdUtils::createUUID();
        setDeviceId(id);
    }
    return id;
}

void DeviceIdUtils::setDeviceId(const QString &id)
{
    ConfigPrefs::setText(QString::fromLatin1(key), id);
}

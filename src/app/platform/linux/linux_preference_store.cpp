/*
 * Places the preference file in Qt's writable data folder for the application, without creating
 * either.
 */
#include "platform/linux/linux_preference_store.h"

#include <QDir>
#include <QStandardPaths>

QString LinuxPreferenceStore::storeFilePath() const
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("preferences.json"));
}

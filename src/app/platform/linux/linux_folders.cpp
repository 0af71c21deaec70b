/*
 * Answers both folder questions through Qt on each call; neither method creates its folder.
 */
#include "platform/linux/linux_folders.h"

#include <QDir>
#include <QStandardPaths>

QString LinuxFolders::appSupportDir() const
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString LinuxFolders::systemTempDir() const
{
    return QDir::tempPath();
}

/*
 * Keeps one folder per kind in a map that lives as long as the process and is never written to
 * disk.
 */
#include "platform/file_dialog_folders.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>

namespace {

QHash<QString, QString> &remembered()
{
    static QHash<QString, QString> s_folders;
    return s_folders;
}

} // namespace

QString FileDialogFolders::startFolder(const QString &kind, QStandardPaths::StandardLocation usersFolder)
{
    const QString last = remembered().value(kind);
    // A remembered folder may have been removed or unmounted since, so it is checked on each use.
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    // The desktop names its folders even where they were never made.
    const QString folder = QStandardPaths::writableLocation(usersFolder);
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        return folder;
    return QDir::homePath();
}

void FileDialogFolders::remember(const QString &kind, const QString &chosenPath)
{
    if (chosenPath.isEmpty())
        return;
    // Stores the parent folder: "/home/u/a.txt" gives "/home/u", whether or not the file exists
    // yet.
    remembered().insert(kind, QFileInfo(chosenPath).absolutePath());
}

void FileDialogFolders::reset()
{
    remembered().clear();
}

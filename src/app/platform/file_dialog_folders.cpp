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

QString FileDialogFolders::startFolder(const QString &kind)
{
    const QString last = remembered().value(kind);
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    // The documents folder is named even where it was never made.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

void FileDialogFolders::remember(const QString &kind, const QString &chosenPath)
{
    if (chosenPath.isEmpty())
        return;
    remembered().insert(kind, QFileInfo(chosenPath).absolutePath());
}

void FileDialogFolders::reset()
{
    remembered().clear();
}

#pragma once

#include <QStandardPaths>
#include <QString>

// Where the file dialogs open: the folder a file of the same kind was last chosen in during this run, else the
// user's folder for that kind of file (documents, pictures) where it exists, else the home folder. Never the folder
// the program was started from. GUI thread only.
class FileDialogFolders final
{
public:
    // kind: what the dialog asks for (its extensions, "image", ...), so each kind of file keeps its own folder.
    static QString startFolder(
        const QString &kind, QStandardPaths::StandardLocation usersFolder = QStandardPaths::DocumentsLocation);
    // Notes the folder of a chosen path for the next dialog of that kind; an empty path changes nothing.
    static void remember(const QString &kind, const QString &chosenPath);
    // Forgets every remembered folder, as a new run starts.
    static void reset();

private:
    FileDialogFolders() = delete;
};

#pragma once

#include <optional>

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

// The native file-open, image-open and file-save dialogs. Each completes with the chosen path, or with none when
// the user cancels. They never block in a nested event loop.
class FileDialogService
{
public:
    static constexpr const char *serviceName = "file dialogs";

    virtual ~FileDialogService() = default;

    // One existing file whose extension (without the dot) is one of the given ones; all files when empty.
    virtual QCoro::Task<std::optional<QString>> openFile(QString title, QStringList extensions) = 0;
    // One picture file (PNG, JPEG and the other formats the image codec reads).
    virtual QCoro::Task<std::optional<QString>> openImage(QString title) = 0;
    // A path to save to: the suggested file name, the extension without the dot and its MIME type. The caller
    // writes the file.
    virtual QCoro::Task<std::optional<QString>> savePath(QString suggestedName, QString extension, QString mimeType)
        = 0;
};

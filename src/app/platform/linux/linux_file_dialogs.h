#pragma once

#include <QPointer>
#include <QWidget>

#include "platform/file_dialog_service.h"

// Qt's file dialogs over the main window, opened with open() and awaited, never run in a nested event loop.
class LinuxFileDialogs final : public FileDialogService
{
public:
    explicit LinuxFileDialogs(QWidget *window);

    QCoro::Task<std::optional<QString>> openFile(QString title, QStringList extensions) override;
    QCoro::Task<std::optional<QString>> openImage(QString title) override;
    QCoro::Task<std::optional<QString>> savePath(QString suggestedName, QString extension, QString mimeType) override;

private:
    QPointer<QWidget> m_window;
};

#include "platform/linux/linux_file_dialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeDatabase>

#include <qcoro/qcorosignal.h>

#include "platform/file_dialog_folders.h"
#include "platform/linux/linux_file_dialog_look.h"

namespace {

// Shows the dialog and completes with its one chosen path, or none. The folder it was chosen in is where the next
// dialog of the same kind opens.
QCoro::Task<std::optional<QString>> ask(QFileDialog *dialog, QString kind)
{
    const QPointer<QFileDialog> guard = dialog;
    LinuxFileDialogLook::prepare(dialog);
    dialog->open();
    const int result = co_await qCoro(dialog, &QDialog::finished);
    if (!guard)
        co_return std::nullopt;
    const QStringList files = guard->selectedFiles();
    guard->deleteLater();
    if (result != QDialog::Accepted || files.isEmpty() || files.first().isEmpty())
        co_return std::nullopt;
    FileDialogFolders::remember(kind, files.first());
    co_return files.first();
}

QString patterns(const QStringList &extensions)
{
    QStringList list;
    for (const QString &e : extensions)
        list << QStringLiteral("*.") + e << QStringLiteral("*.") + e.toUpper();
    return list.join(QLatin1Char(' '));
}

} // namespace

LinuxFileDialogs::LinuxFileDialogs(QWidget *window)
    : m_window(window)
{ }

QCoro::Task<std::optional<QString>> LinuxFileDialogs::openFile(QString title, QStringList extensions)
{
    const QString kind = QStringLiteral("open:") + extensions.join(QLatin1Char(','));
    auto *dialog = new QFileDialog(m_window, title, FileDialogFolders::startFolder(kind));
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    if (!extensions.isEmpty())
        dialog->setNameFilter(QStringLiteral("(%1)").arg(patterns(extensions)));
    co_return co_await ask(dialog, kind);
}

QCoro::Task<std::optional<QString>> LinuxFileDialogs::openImage(QString title)
{
    QStringList extensions;
    const auto formats = QImageReader::supportedImageFormats();
    for (const QByteArray &format : formats)
        extensions << QString::fromLatin1(format);
    const QString kind = QStringLiteral("image");
    auto *dialog
        = new QFileDialog(m_window, title, FileDialogFolders::startFolder(kind, QStandardPaths::PicturesLocation));
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setNameFilter(QStringLiteral("图片 (%1)").arg(patterns(extensions)));
    co_return co_await ask(dialog, kind);
}

QCoro::Task<std::optional<QString>> LinuxFileDialogs::savePath(
    QString suggestedName, QString extension, QString mimeType)
{
    const QString kind = QStringLiteral("save:") + extension;
    // The folder and the name are given apart: a folder in the name would stay in the name field where the
    // folder does not exist.
    auto *dialog = new QFileDialog(m_window, QStringLiteral("保存"), FileDialogFolders::startFolder(kind));
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setDefaultSuffix(extension);
    // The file is written with the extension asked for, so the filter offers that one alone; the MIME type only
    // lends its name (a type's own list holds others, "*.asc" and the like).
    const QMimeType type = QMimeDatabase().mimeTypeForName(mimeType);
    const QString typeName = type.isValid() && !type.comment().isEmpty() ? type.comment() : extension.toUpper();
    dialog->setNameFilter(QStringLiteral("%1 (*.%2)").arg(typeName, extension));
    dialog->selectFile(QFileInfo(suggestedName).fileName());
    co_return co_await ask(dialog, kind);
}

#include "platform/linux/linux_file_dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QImageReader>
#include <QStandardPaths>

#include <qcoro/qcorosignal.h>

namespace {

// Shows the dialog and completes with its one chosen path, or none.
QCoro::Task<std::optional<QString>> ask(QFileDialog *dialog)
{
    const QPointer<QFileDialog> guard = dialog;
    dialog->open();
    const int result = co_await qCoro(dialog, &QDialog::finished);
    if (!guard)
        co_return std::nullopt;
    const QStringList files = guard->selectedFiles();
    guard->deleteLater();
    if (result != QDialog::Accepted || files.isEmpty() || files.first().isEmpty())
        co_return std::nullopt;
    co_return files.first();
}

QString patterns(const QStringList &extensions)
{
    QStringList list;
    for (const QString &e : extensions)
        list << QStringLiteral("*.") + e << QStringLiteral("*.") + e.toUpper();
    return list.join(QLatin1Char(' '));
}

QString startFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return documents.isEmpty() ? QDir::homePath() : documents;
}

} // namespace

LinuxFileDialogs::LinuxFileDialogs(QWidget *window)
    : m_window(window)
{ }

QCoro::Task<std::optional<QString>> LinuxFileDialogs::openFile(QString title, QStringList extensions)
{
    auto *dialog = new QFileDialog(m_window, title, startFolder());
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    if (!extensions.isEmpty())
        dialog->setNameFilter(QStringLiteral("(%1)").arg(patterns(extensions)));
    co_return co_await ask(dialog);
}

QCoro::Task<std::optional<QString>> LinuxFileDialogs::openImage(QString title)
{
    QStringList extensions;
    const auto formats = QImageReader::supportedImageFormats();
    for (const QByteArray &format : formats)
        extensions << QString::fromLatin1(format);
    auto *dialog = new QFileDialog(m_window, title, startFolder());
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setNameFilter(QStringLiteral("图片 (%1)").arg(patterns(extensions)));
    co_return co_await ask(dialog);
}

QCoro::Task<std::optional<QString>> LinuxFileDialogs::savePath(
    QString suggestedName, QString extension, QString mimeType)
{
    auto *dialog = new QFileDialog(m_window, QStringLiteral("保存"), QDir(startFolder()).filePath(suggestedName));
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setDefaultSuffix(extension);
    if (!mimeType.isEmpty())
        dialog->setMimeTypeFilters({mimeType});
    co_return co_await ask(dialog);
}

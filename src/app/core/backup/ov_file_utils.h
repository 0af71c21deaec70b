#pragma once

#include <stdexcept>

#include <QString>

#include <qcoro/qcorotask.h>

// Why a backup import stopped. Failures of the importer's own checks are shown as "Exception: " and the
// message; failures of the file system or the archive reader as their own description.
class OvImportError : public std::runtime_error
{
public:
    enum class Kind
    {
        Importer,
        FileSystem
    };

    OvImportError(Kind kind, const QString &message);

    Kind kind() const { return m_kind; }
    const QString &message() const { return m_message; }
    // The text of the failure message dialog.
    QString displayText() const;

private:
    Kind m_kind;
    QString m_message;
};

// Importing a book from a backup file: a ZIP archive with the extension ".ov" holding "正文.txt" and
// "作品相关.txt". The program only reads this format.
class OvFileUtils final
{
public:
    // Lets the writer choose a backup file, checks its extension and imports it behind a loading dialog; every
    // outcome is reported by a toast or a message dialog "导入失败". Cancelling the dialog does nothing.
    static QCoro::Task<> importOvFileBySelect();

    // Unpacks the archive into a new folder of "import" in the temporary folder and creates the book with its
    // volumes, chapters and related notes, in file order. Throws OvImportError (or DbError) when it stops;
    // what was created before the failure stays.
    static QCoro::Task<> importOvFile(QString file);

    // Nothing is backed up automatically on this platform.
    static QCoro::Task<> autoBackup();

private:
    OvFileUtils() = delete;
};

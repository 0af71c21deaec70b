#pragma once

#include <optional>

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

class QSaveFile;

// The outcome of a file-system step: success, or the reason in words for the writer.
struct [[nodiscard]] FileResult
{
    QString error;

    bool isOk() const { return error.isEmpty(); }
    static FileResult ok() { return FileResult(); }
    static FileResult failure(QString why);
};

// The whole content of a file, or why it could not be had.
struct [[nodiscard]] FileBytes
{
    QByteArray bytes;
    QString error;

    bool isOk() const { return error.isEmpty(); }
};

// Copying, creating and writing files, unpacking archives, and file names made from user text. Every writer
// creates the missing folders of the path it writes, and replaces a file atomically (a failed write leaves the
// old file as it was).
class FileUtils final
{
public:
    // Longest file name, in UTF-8 bytes, that toValidFileName gives: below the 255 bytes of common Linux file
    // systems, with room left for an extension such as ".txt".
    static constexpr int maxFileNameBytes = 240;
    // The largest picture file (cover, avatar, background) that is read at all.
    static constexpr qint64 maxPictureBytes = 64 * 1024 * 1024;

    // Copies source to target, creating target's folders and replacing a file there. Returns target, or "" on
    // any failure (logged).
    static QString copy(const QString &source, const QString &target);
    // Replaces whatever is at the path by an empty file, creating its folders.
    static QCoro::Task<FileResult> createFile(QString path);
    // Writes text as UTF-8 to folder/<valid name>.txt. Returns the path, or "" on any failure (logged); a file
    // that cannot be read back with the text counts as a failure.
    static QString saveTxtFile(const QString &folder, const QString &name, const QString &text);
    // Asks for a place with the save dialog and writes the text there as UTF-8; toasts "保存成功". None when the
    // user cancels or the file cannot be written or read back with the text (then a toast says why).
    static QCoro::Task<std::optional<QString>> saveTxtFileToPickDir(QString name, QString text);
    // The bytes of a regular file of at most maxBytes. A device, a FIFO, a folder or a larger file is refused
    // before anything is read from it (a FIFO would wait for a writer, a device would never end). Any thread.
    static FileBytes readRegularFile(const QString &path, qint64 maxBytes);
    // Finishes a QSaveFile: its bytes are flushed and then the file replaces the target. QSaveFile::commit() alone
    // reports success when the last buffered bytes could not be written (a full disk) and leaves a short file in
    // the target's place; here that write is given up instead. The file's error text when it failed, "" when
    // committed.
    static QString commit(QSaveFile &file);
    // Puts the bytes in the place of the file at path, all or nothing: whatever fails, the file stays as it was. The
    // folder must exist. The file's error text when it failed, "" when written. Any thread.
    static QString writeAtomically(const QString &path, const QByteArray &bytes);
    // Writes bytes atomically, creating the folders. The error says why it failed.
    static FileResult writeFile(const QString &path, const QByteArray &bytes);

    // A file name from a book, volume or chapter name: the nine characters that file systems refuse and the dots
    // at its start (which would hide the file) become their full-width forms, control characters (line breaks,
    // U+0000) become blanks, the empty name becomes "未知", and a name longer than maxFileNameBytes is shortened
    // at a character boundary.
    static QString toValidFileName(const QString &name);

    // Unpacks a ZIP archive into the folder (created when missing), on the worker pool. Entries that would land
    // outside the folder and symbolic links are skipped; archives that unpack to more than the limits of
    // ZipExtractor fail.
    static QCoro::Task<FileResult> unzip(QString archive, QString folder);

private:
    FileUtils() = delete;
};

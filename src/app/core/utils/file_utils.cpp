/*
 * Writes, copies and reads files, and makes file names from user text. Writing goes through a
 * QSaveFile and one shared commit step, so the target is replaced only after the bytes are
 * flushed; writing to a path and copying first create the missing folders. Text saves then read
 * the file back before they report success. A failure comes back as a sentence in a result object,
 * as an error text, or as an empty or missing path with the detail in the log. No call depends on
 * an earlier one.
 */
#include "core/utils/file_utils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QTextBoundaryFinder>

#include "core/ui/ui_bridge.h"
#include "core/utils/file_error_utils.h"
#include "core/utils/task_utils.h"
#include "core/utils/zip_extractor.h"
#include "platform/file_dialog_service.h"
#include "platform/platform_services.h"

namespace {

Q_LOGGING_CATEGORY(lcFile, "plumeo.file")

FileResult makeParent(const QString &path)
{
    // For "/a/b/c.txt" the parent is "/a/b", and a failure names only "b". mkpath also succeeds
    // when the folder is already there, so callers need no check of their own.
    const QString parent = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(parent))
        return FileResult::failure(QStringLiteral("无法创建文件夹“%1”").arg(QFileInfo(parent).fileName()));
    return FileResult::ok();
}

FileResult failedWrite(const QString &path, const QString &errorString)
{
    qCWarning(lcFile).noquote() << "cannot write" << path << errorString;
    return FileResult::failure(FileErrorUtils::describe(QStringLiteral("无法写入文件"), path, errorString));
}

// The longest prefix of name, ending at a character (grapheme) boundary, whose UTF-8 form fits in maxBytes.
QString shortenToBytes(const QString &name, int maxBytes)
{
    if (name.toUtf8().size() <= maxBytes)
        return name;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, name);
    qsizetype cut = 0;
    qsizetype bytes = 0;
    qsizetype start = 0;
    // Whole graphemes are added while they fit: 100 Chinese characters of 3 bytes each make 300
    // bytes, and with a limit of 240 the cut falls after the 80th. A letter and its combining
    // marks are kept or dropped together.
    while (finder.toNextBoundary() != -1) {
        const qsizetype end = finder.position();
        const qsizetype size = QStringView(name).mid(start, end - start).toUtf8().size();
        if (bytes + size > maxBytes)
            break;
        bytes += size;
        cut = end;
        start = end;
    }
    if (cut == 0) {
        // One enormous grapheme: fall back to whole code points.
        bytes = 0;
        for (qsizetype i = 0; i < name.size();) {
            // A surrogate pair advances by two units, so the cut cannot fall between its halves.
            // The bounds test lets a high half at the very end count as a single unit.
            const qsizetype step = name.at(i).isHighSurrogate() && i + 1 < name.size() ? 2 : 1;
            bytes += QStringView(name).mid(i, step).toUtf8().size();
            if (bytes > maxBytes)
                break;
            i += step;
            cut = i;
        }
    }
    return name.left(cut);
}

// Writes the text as UTF-8 and reads it back: only a regular file at the path holding exactly those bytes counts
// as saved (a path the file system took differently, e.g. cut at a U+0000, does not).
FileResult writeTextAndCheck(const QString &path, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    if (path.contains(QChar(u'\0')))
        return FileResult::failure(QStringLiteral("文件名无效"));
    if (FileResult written = FileUtils::writeFile(path, bytes); !written.isOk())
        return written;
    QFile check(path);
    // The size is compared before the content, so a file of another length is turned down without
    // being read.
    if (!QFileInfo(path).isFile() || !check.open(QIODevice::ReadOnly) || check.size() != bytes.size()
        || check.readAll() != bytes)
        return FileResult::failure(QStringLiteral("文件“%1”未能保存").arg(QFileInfo(path).fileName()));
    return FileResult::ok();
}

} // namespace

FileResult FileResult::failure(QString why)
{
    FileResult result;
    // Success is nothing but an empty error, so an empty reason would turn this failure into a
    // success; a general sentence takes its place.
    result.error = why.isEmpty() ? QStringLiteral("文件操作失败") : std::move(why);
    return result;
}

QString FileUtils::commit(QSaveFile &file)
{
    if (!file.flush()) {
        // The text is taken before the next two calls, which may change the file's error.
        const QString why = file.errorString();
        file.cancelWriting();
        // After cancelWriting() this commit cannot replace the target: it closes and discards the
        // temporary file and returns false, so its result tells nothing new.
        file.commit();
        // Callers read "" as committed, so a failure without a text still needs some words.
        return why.isEmpty() ? QStringLiteral("flush failed") : why;
    }
    if (!file.commit())
        return file.errorString();
    return QString();
}

QString FileUtils::writeAtomically(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    // A short write counts as a failure, just as a failed open does. The target is untouched
    // either way, because the bytes went to a temporary file that is dropped without a commit.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        const QString why = file.errorString();
        file.cancelWriting();
        return why.isEmpty() ? QStringLiteral("write failed") : why;
    }
    return commit(file);
}

FileResult FileUtils::writeFile(const QString &path, const QByteArray &bytes)
{
    // The folders must come first: QSaveFile makes its temporary file beside the target and cannot
    // open it in a missing folder.
    if (FileResult made = makeParent(path); !made.isOk())
        return made;
    if (const QString why = writeAtomically(path, bytes); !why.isEmpty())
        return failedWrite(path, why);
    return FileResult::ok();
}

FileBytes FileUtils::readRegularFile(const QString &path, qint64 maxBytes)
{
    const QFileInfo info(path);
    if (!info.exists())
        return FileBytes{QByteArray(), QStringLiteral("文件不存在")};
    if (!info.isFile())
        return FileBytes{QByteArray(), QStringLiteral("不是普通文件")};
    if (info.size() > maxBytes)
        return FileBytes{QByteArray(), QStringLiteral("文件过大（%1字节）").arg(info.size())};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return FileBytes{QByteArray(), FileErrorUtils::reason(file.errorString())};
    // The file may have grown since it was measured: one byte more than allowed shows it.
    QByteArray bytes = file.read(maxBytes + 1);
    // The error is checked before the length, because a failed read can return few bytes or none
    // and would otherwise pass for a short or empty file.
    if (file.error() != QFileDevice::NoError)
        return FileBytes{QByteArray(), FileErrorUtils::reason(file.errorString())};
    // With a limit of 10, a file that grew to 12 bytes after the size test gives 11 here and is
    // refused instead of being returned cut short.
    if (bytes.size() > maxBytes)
        return FileBytes{QByteArray(), QStringLiteral("文件过大")};
    return FileBytes{std::move(bytes), QString()};
}

QString FileUtils::copy(const QString &source, const QString &target)
{
    QFile in(source);
    // The source is opened before anything is made at the target, so an unreadable source leaves
    // no new folders behind.
    if (!in.open(QIODevice::ReadOnly)) {
        qCWarning(lcFile).noquote() << "copy: cannot read" << source << in.errorString();
        return QString();
    }
    if (FileResult made = makeParent(target); !made.isOk()) {
        qCWarning(lcFile).noquote() << "copy:" << made.error;
        return QString();
    }
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly)) {
        qCWarning(lcFile).noquote() << "copy: cannot write" << target << out.errorString();
        return QString();
    }
    // Reading 1 MiB at a time keeps the memory needed independent of the file's size.
    constexpr qint64 chunk = 1 << 20;
    while (!in.atEnd()) {
        const QByteArray bytes = in.read(chunk);
        if (bytes.isEmpty() && in.error() != QFileDevice::NoError)
            break;
        if (out.write(bytes) != bytes.size())
            break;
    }
    // Only a source read to its end without an error may go on to the commit; otherwise the target
    // would be replaced by a partial copy.
    if (in.error() != QFileDevice::NoError || !in.atEnd()) {
        qCWarning(lcFile).noquote() << "copy: failed reading" << source << in.errorString();
        out.cancelWriting();
        return QString();
    }
    if (const QString why = commit(out); !why.isEmpty()) {
        qCWarning(lcFile).noquote() << "copy: failed writing" << target << why;
        return QString();
    }
    return target;
}

QCoro::Task<FileResult> FileUtils::createFile(QString path)
{
    const QFileInfo info(path);
    // exists() follows links and is false for a link whose target is gone, so the link itself is
    // tested as well.
    if (info.exists() || info.isSymLink()) {
        if (info.isDir() && !info.isSymLink())
            co_return FileResult::failure(QStringLiteral("“%1”是一个文件夹").arg(info.fileName()));
        // For a link, also one to a folder, this removes the link and not what it points to. Left
        // in place, QSaveFile would follow it and write to its target instead of to this path.
        if (!QFile::remove(path))
            co_return FileResult::failure(QStringLiteral("无法删除旧文件“%1”").arg(info.fileName()));
    }
    co_return writeFile(path, QByteArray());
}

QString FileUtils::saveTxtFile(const QString &folder, const QString &name, const QString &text)
{
    // The name is limited before the extension is added: at most 240 bytes and 4 for ".txt" make
    // 244.
    const QString path = QDir(folder).filePath(toValidFileName(name) + QStringLiteral(".txt"));
    if (FileResult written = writeTextAndCheck(path, text); !written.isOk()) {
        qCWarning(lcFile).noquote() << "saveTxtFile:" << written.error;
        return QString();
    }
    return path;
}

// The name and text are taken by value, so the coroutine owns them while it waits for the dialog;
// references could outlive the caller's strings.
QCoro::Task<std::optional<QString>> FileUtils::saveTxtFileToPickDir(QString name, QString text)
{
    const QString fileName = toValidFileName(name);
    const std::shared_ptr<FileDialogService> dialogs = PlatformServices::get<FileDialogService>();
    if (!dialogs) {
        qCWarning(lcFile) << "saveTxtFileToPickDir: no file dialog service";
        co_return std::nullopt;
    }
    const std::optional<QString> path = co_await dialogs->savePath(
        fileName + QStringLiteral(".txt"), QStringLiteral("txt"), QStringLiteral("text/plain"));
    // Cancelling is no error, so it ends without a toast or a log line.
    if (!path || path->isEmpty())
        co_return std::nullopt;
    if (FileResult written = writeTextAndCheck(*path, text); !written.isOk()) {
        qCWarning(lcFile).noquote() << "saveTxtFileToPickDir:" << written.error;
        UiBridge::toast(QStringLiteral("保存失败：") + written.error);
        co_return std::nullopt;
    }
    UiBridge::toast(QStringLiteral("保存成功"));
    co_return path;
}

QString FileUtils::toValidFileName(const QString &name)
{
    static const QString refused = QStringLiteral("<>\\/|:\"*?");
    QString result;
    result.reserve(name.size());
    bool leading = true;
    // This stays true only through an unbroken run of dots at the start: in "..a.b" the first two
    // are replaced and the one after "a" is kept.
    for (const QChar c : name) {
        // Dots in front would hide the file (or make "." and ".."): they become full-width dots.
        leading = leading && c == QLatin1Char('.');
        // Full-width forms lie 0xFEE0 above their ASCII characters: "?" is U+003F and becomes
        // U+FF1F, "." is U+002E and becomes U+FF0E.
        if (refused.contains(c) || leading)
            result.append(QChar(c.unicode() + 0xFEE0));
        else if (c.category() == QChar::Other_Control)
            result.append(QLatin1Char(' '));
        else
            result.append(c);
    }
    if (result.isEmpty())
        return QStringLiteral("未知");
    // Shortening comes last because the replacements lengthen the name: "?" takes one byte in
    // UTF-8, its full-width form three.
    return shortenToBytes(result, maxFileNameBytes);
}

QCoro::Task<FileResult> FileUtils::unzip(QString archive, QString folder)
{
    // The job captures its own copies of both paths, so it shares no strings with the caller while
    // it runs on the pool.
    co_return co_await TaskUtils::onPool([archive, folder]() { return ZipExtractor().extract(archive, folder); });
}

/*
 * Lists and unpacks ZIP archives through QuaZip under a limit on entries and one on unpacked
 * bytes. Both list() and extract() open the archive and pass it to listOpen(), which walks the
 * directory and refuses it on the stated figures. extract() then walks the same open archive
 * again, turns each name into a path with targetPath(), checks folders and links on disk, and
 * streams the bytes into a QSaveFile. Unsuitable entries are logged and skipped, while an error or
 * an exceeded limit ends the run with a failure.
 */
#include "core/utils/zip_extractor.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipfileinfo.h>

#include "core/utils/file_error_utils.h"

namespace {

Q_LOGGING_CATEGORY(lcZip, "plumeo.zip")

bool isInside(const QString &root, const QString &path)
{
    // The slash matters: with root "/data/out", the path "/data/out2/x" starts with the same
    // letters but not with "/data/out/", so it is rejected. Both arguments must already be clean
    // paths, as a ".." would pass this plain text comparison.
    return path == root || path.startsWith(root + QLatin1Char('/'));
}

QString zipFailure(const QString &archive, int code)
{
    return QStringLiteral("无法读取压缩文件“%1”（错误码 %2）").arg(QFileInfo(archive).fileName()).arg(code);
}

FileResult failedFile(const QString &what, const QString &path, const QString &errorString)
{
    qCWarning(lcZip).noquote() << what << path << errorString;
    return FileResult::failure(FileErrorUtils::describe(what, path, errorString));
}

QString tooMany(int maxEntries)
{
    return QStringLiteral("压缩文件中的条目过多（超过 %1 个）").arg(maxEntries);
}

QString tooLarge(qint64 maxTotalBytes)
{
    // Whole megabytes, rounded down: the default limit of 1 << 30 bytes reads as 1024.
    return QStringLiteral("压缩文件解压后过大（超过 %1 MB）").arg(maxTotalBytes / (1024 * 1024));
}

// Reads the directory of an open archive: the count from its end record first, so a huge archive is refused
// without walking it, then each entry's name and stated size.
ZipExtractor::Listing listOpen(QuaZip &zip, const QString &archive, qint64 maxTotalBytes, int maxEntries)
{
    ZipExtractor::Listing listing;
    if (zip.getEntriesCount() > maxEntries) {
        listing.error = tooMany(maxEntries);
        return listing;
    }
    qint64 total = 0;
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        // The end record's count may be wrong, so entries are counted again; with a limit of 2 the
        // third one fails here before it is added.
        if (listing.entries.size() >= maxEntries) {
            listing.error = tooMany(maxEntries);
            return listing;
        }
        QuaZipFileInfo64 info;
        if (!zip.getCurrentFileInfo(&info)) {
            listing.error = zipFailure(archive, zip.getZipError());
            return listing;
        }
        const qint64 size = qint64(info.uncompressedSize);
        total += size;
        // A stated size above the qint64 range turns negative in the cast and is refused as too
        // large.
        if (size < 0 || total > maxTotalBytes) {
            listing.error = tooLarge(maxTotalBytes);
            return listing;
        }
        listing.entries.append(ZipExtractor::Entry{info.name, size});
    }
    // The loop ends both after the last entry and on a read error; the error code tells them
    // apart. Entries gathered before a failure stay in the listing, so callers must look at isOk()
    // first.
    if (zip.getZipError() != UNZ_OK)
        listing.error = zipFailure(archive, zip.getZipError());
    return listing;
}

} // namespace

qint64 ZipExtractor::Listing::sizeOf(const QString &name) const
{
    // With duplicate names the first entry's size wins, whereas extract() lets a later duplicate
    // replace the earlier file.
    for (const Entry &entry : entries) {
        if (entry.name == name)
            return entry.size;
    }
    return -1;
}

ZipExtractor::ZipExtractor(qint64 maxTotalBytes, int maxEntries)
    : m_maxTotalBytes(maxTotalBytes)
    , m_maxEntries(maxEntries)
{ }

QString ZipExtractor::targetPath(const QString &folder, const QString &name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || QDir::isAbsolutePath(name))
        return QString();
    const QString root = QDir::cleanPath(QDir(folder).absolutePath());
    // cleanPath() resolves ".." as text, so nothing has to exist yet: in "/data/out", "a/../b.txt"
    // becomes "/data/out/b.txt", while "../b.txt" becomes "/data/b.txt" and is refused.
    const QString target = QDir::cleanPath(root + QLatin1Char('/') + name);
    if (!isInside(root, target))
        return QString();
    return target;
}

ZipExtractor::Listing ZipExtractor::list(const QString &archive) const
{
    if (!QFileInfo(archive).isFile())
        return Listing{{}, QStringLiteral("文件不存在：%1").arg(QFileInfo(archive).fileName())};
    QuaZip zip(archive);
    zip.setFileNameCodec("UTF-8");
    if (!zip.open(QuaZip::mdUnzip))
        return Listing{{}, zipFailure(archive, zip.getZipError())};
    return listOpen(zip, archive, m_maxTotalBytes, m_maxEntries);
}

FileResult ZipExtractor::extract(const QString &archive, const QString &folder) const
{
    if (!QFileInfo(archive).isFile())
        return FileResult::failure(QStringLiteral("文件不存在：%1").arg(QFileInfo(archive).fileName()));
    QuaZip zip(archive);
    // Names without the UTF-8 flag are read as UTF-8 too: that is how our backups are written.
    zip.setFileNameCodec("UTF-8");
    if (!zip.open(QuaZip::mdUnzip))
        return FileResult::failure(zipFailure(archive, zip.getZipError()));
    if (const Listing listing = listOpen(zip, archive, m_maxTotalBytes, m_maxEntries); !listing.isOk())
        return FileResult::failure(listing.error);

    if (!QDir().mkpath(folder))
        return FileResult::failure(QStringLiteral("无法创建文件夹“%1”").arg(QFileInfo(folder).fileName()));
    const QString root = QDir::cleanPath(QDir(folder).absolutePath());
    // Resolved only after mkpath(), because canonicalFilePath() is empty for a path that does not
    // exist.
    const QString canonicalRoot = QFileInfo(root).canonicalFilePath();

    qint64 total = 0;
    int entries = 0;
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        if (++entries > m_maxEntries)
            return FileResult::failure(tooMany(m_maxEntries));
        QuaZipFileInfo64 info;
        if (!zip.getCurrentFileInfo(&info))
            return FileResult::failure(zipFailure(archive, zip.getZipError()));

        const QString target = targetPath(root, info.name);
        // A name such as "a/.." stays inside but resolves to the folder itself, which cannot be
        // written as a file.
        if (target.isEmpty() || target == root) {
            qCWarning(lcZip).noquote() << "skipped an entry outside the folder:" << info.name;
            continue;
        }
        if (info.isSymbolicLink()) {
            qCWarning(lcZip).noquote() << "skipped a symbolic link:" << info.name;
            continue;
        }
        if (info.name.endsWith(QLatin1Char('/'))) {
            if (!QDir().mkpath(target))
                return FileResult::failure(QStringLiteral("无法创建文件夹“%1”").arg(QFileInfo(target).fileName()));
            continue;
        }

        const QString parent = QFileInfo(target).absolutePath();
        if (!QDir().mkpath(parent))
            return FileResult::failure(QStringLiteral("无法创建文件夹“%1”").arg(QFileInfo(parent).fileName()));
        // A folder that already existed could be a link pointing elsewhere.
        if (!isInside(canonicalRoot, QFileInfo(parent).canonicalFilePath())) {
            qCWarning(lcZip).noquote() << "skipped an entry whose folder leads outside:" << info.name;
            continue;
        }
        // QSaveFile follows a link at its target and would replace the file it points to.
        if (QFileInfo(target).isSymLink()) {
            qCWarning(lcZip).noquote() << "skipped an entry that would write through a link:" << info.name;
            continue;
        }

        QuaZipFile entry(&zip);
        if (!entry.open(QIODevice::ReadOnly))
            return FileResult::failure(zipFailure(archive, entry.getZipError()));
        // QSaveFile writes to a temporary file, so an existing target keeps its old content unless
        // the commit succeeds.
        QSaveFile out(target);
        if (!out.open(QIODevice::WriteOnly))
            return failedFile(QStringLiteral("无法创建文件"), target, out.errorString());
        constexpr qint64 chunk = 1 << 16;
        while (true) {
            const QByteArray bytes = entry.read(chunk);
            if (bytes.isEmpty())
                break;
            total += bytes.size();
            // Counts the real bytes of all entries, and does so before the write, so a chunk that
            // passes the limit is never written. Files committed earlier in the run stay.
            if (total > m_maxTotalBytes) {
                out.cancelWriting();
                return FileResult::failure(tooLarge(m_maxTotalBytes));
            }
            if (out.write(bytes) != bytes.size()) {
                const QString why = out.errorString();
                out.cancelWriting();
                return failedFile(QStringLiteral("无法写入文件"), target, why);
            }
        }
        entry.close();
        // The CRC of a fully read entry is checked on closing, so the error is asked for after
        // close() and before the commit.
        if (entry.getZipError() != UNZ_OK) {
            out.cancelWriting();
            return FileResult::failure(zipFailure(archive, entry.getZipError()));
        }
        if (const QString why = FileUtils::commit(out); !why.isEmpty())
            return failedFile(QStringLiteral("无法写入文件"), target, why);
    }
    if (zip.getZipError() != UNZ_OK)
        return FileResult::failure(zipFailure(archive, zip.getZipError()));
    return FileResult::ok();
}

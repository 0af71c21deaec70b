/*
 * Turns a list of entries into a ZIP archive, storing a Unix type and permissions with each. The
 * builders only fill an Entry; write() adds them in list order and gives up at the first failure.
 */
#include "support/zip_writer.h"

#include <sys/stat.h>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

namespace ZipWriter {

Entry file(QString name, QByteArray bytes)
{
    return Entry{std::move(name), std::move(bytes), false};
}

Entry text(QString name, const QString &text)
{
    return Entry{std::move(name), text.toUtf8(), false};
}

// The name must end in '/': write() knows a folder by that alone and would otherwise store an
// empty regular file.
Entry folder(QString name)
{
    return Entry{std::move(name), QByteArray(), false};
}

Entry symlink(QString name, QByteArray target)
{
    return Entry{std::move(name), std::move(target), true};
}

bool write(const QString &path, const QList<Entry> &entries)
{
    QuaZip zip(path);
    zip.setUtf8Enabled(true);
    if (!zip.open(QuaZip::mdCreate))
        return false;
    for (const Entry &entry : entries) {
        QuaZipNewInfo info(entry.name);
        const quint32 mode = entry.isSymlink
            ? (S_IFLNK | 0777)
            : (entry.name.endsWith(QLatin1Char('/')) ? (S_IFDIR | 0755) : (S_IFREG | 0644));
        // The Unix mode sits in the high 16 bits: a regular file's 0100644 is 0x81A4 and becomes
        // 0x81A40000.
        info.externalAttr = mode << 16;
        QuaZipFile out(&zip);
        if (!out.open(QIODevice::WriteOnly, info))
            return false;
        if (out.write(entry.bytes) != entry.bytes.size())
            return false;
        out.close();
        // close() returns nothing, so a failure to finish the entry shows only here.
        if (out.getZipError() != UNZ_OK)
            return false;
    }
    zip.close();
    return zip.getZipError() == UNZ_OK;
}

} // namespace ZipWriter

#pragma once

#include <QList>
#include <QString>

#include "core/utils/file_utils.h"

// Unpacks a ZIP archive into a folder without ever writing outside it: entries whose names are absolute or
// climb out with ".." are skipped, symbolic links are never created, and an archive that unpacks to more
// entries or bytes than the limits fails (a small archive can expand to gigabytes). The limits are checked
// against the archive's own directory before anything is written, and again on the bytes as they are unpacked,
// since that directory may lie. Blocking; runs on any thread.
class ZipExtractor final
{
public:
    // One entry as the archive's directory lists it.
    struct Entry
    {
        QString name;
        qint64 size = 0; // unpacked, as the directory states it
    };
    struct [[nodiscard]] Listing
    {
        QList<Entry> entries;
        QString error;

        bool isOk() const { return error.isEmpty(); }
        // The stated size of the entry with exactly this name, or -1 when there is none.
        qint64 sizeOf(const QString &name) const;
    };

    static constexpr qint64 defaultMaxTotalBytes = qint64(1) << 30;
    static constexpr int defaultMaxEntries = 20000;

    explicit ZipExtractor(qint64 maxTotalBytes = defaultMaxTotalBytes, int maxEntries = defaultMaxEntries);

    // The entries of the archive from its directory alone, nothing unpacked; fails when they are more than the
    // entry limit or add up to more than the byte limit.
    Listing list(const QString &archive) const;
    FileResult extract(const QString &archive, const QString &folder) const;

    // The path inside folder that an entry named name unpacks to, or "" when it would lie outside it.
    static QString targetPath(const QString &folder, const QString &name);

private:
    qint64 m_maxTotalBytes;
    int m_maxEntries;
};

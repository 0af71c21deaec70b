#pragma once

#include <QString>

#include "core/utils/file_utils.h"

// Unpacks a ZIP archive into a folder without ever writing outside it: entries whose names are absolute or
// climb out with ".." are skipped, symbolic links are never created, and an archive that unpacks to more
// entries or bytes than the limits fails (a small archive can expand to gigabytes). Blocking; runs on any
// thread.
class ZipExtractor final
{
public:
    static constexpr qint64 defaultMaxTotalBytes = qint64(1) << 30;
    static constexpr int defaultMaxEntries = 20000;

    explicit ZipExtractor(qint64 maxTotalBytes = defaultMaxTotalBytes, int maxEntries = defaultMaxEntries);

    FileResult extract(const QString &archive, const QString &folder) const;

    // The path inside folder that an entry named name unpacks to, or "" when it would lie outside it.
    static QString targetPath(const QString &folder, const QString &name);

private:
    qint64 m_maxTotalBytes;
    int m_maxEntries;
};

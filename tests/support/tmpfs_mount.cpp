/*
 * Mounts a size-limited tmpfs and drives it into real full-disk or read-only errors. When the
 * constructor fails it leaves a reason and m_mounted false, which keeps the destructor from
 * unmounting anything.
 */
#include "support/tmpfs_mount.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>

namespace {

QString fillerPath(const QString &folder)
{
    return QDir(folder).filePath(QStringLiteral(".filler"));
}

} // namespace

TmpfsMount::TmpfsMount(const QString &folder, qint64 bytes, bool readOnly)
    : m_folder(folder)
{
    if (!QDir().mkpath(folder)) {
        m_why = QStringLiteral("cannot make %1").arg(folder);
        return;
    }
    const QByteArray where = QFile::encodeName(folder);
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0755";
    const unsigned long flags = readOnly ? MS_RDONLY : 0;
    if (::mount("tmpfs", where.constData(), "tmpfs", flags, options.constData()) != 0) {
        m_why = QStringLiteral("tmpfs cannot be mounted here (%1)").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    m_mounted = true;
}

TmpfsMount::~TmpfsMount()
{
    // MNT_DETACH takes the mount out of the tree at once even while files on it are open; a plain
    // unmount would fail with EBUSY.
    if (m_mounted)
        ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
}

bool TmpfsMount::remountReadOnly()
{
    return ::mount("tmpfs", QFile::encodeName(m_folder).constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

bool TmpfsMount::fill()
{
    const int fd = ::open(QFile::encodeName(fillerPath(m_folder)).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    const QByteArray block(4096, '\0');
    bool full = false;
    // A short write does not end the loop, only a failure with ENOSPC does; other errors are tried
    // again. The cap of 1 << 20 blocks of 4096 bytes stops it at 4 GiB, and the result is then
    // false.
    for (int i = 0; i < 1 << 20 && !full; ++i)
        full = ::write(fd, block.constData(), size_t(block.size())) < 0 && errno == ENOSPC;
    ::close(fd);
    return full;
}

void TmpfsMount::makeRoom()
{
    QFile::remove(fillerPath(m_folder));
}

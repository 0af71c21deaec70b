/*
 * Builds an ext4 image in a temporary folder, mounts it and can fill it to a chosen level. The
 * constructor stops at the first step that fails and leaves the reason, so check isMounted()
 * before using the disk.
 */
#include "support/loop_disk.h"

#include <algorithm>

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>

namespace {

// Returns "" on success, otherwise a text that names the program. One that cannot be started also
// reports that it did not finish.
QString runTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(60000))
        return program + QStringLiteral(" did not finish");
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return program + QStringLiteral(": ") + QString::fromLocal8Bit(process.readAll()).trimmed();
    return QString();
}

} // namespace

LoopDisk::LoopDisk(int megabytes)
{
    if (geteuid() != 0) {
        m_skipReason = QStringLiteral("mounting a loop device needs root");
        return;
    }
    if (!QFile::exists(QStringLiteral("/dev/loop-control"))) {
        m_skipReason = QStringLiteral("this system has no loop devices");
        return;
    }
    const QString image = m_dir.filePath(QStringLiteral("disk.img"));
    QDir().mkpath(mountPoint());
    QFile file(image);
    // Widened before the shift, so 2048 MB and more do not overflow an int.
    if (!file.open(QIODevice::WriteOnly) || !file.resize(qint64(megabytes) << 20)) {
        m_skipReason = QStringLiteral("cannot make the disk image");
        return;
    }
    // The image has its full size on closing, before mkfs.ext4 measures it.
    file.close();
    // No blocks kept back for root: what statvfs calls free, a write can take.
    QString failure = runTool(QStringLiteral("mkfs.ext4"),
        {QStringLiteral("-q"), QStringLiteral("-F"), QStringLiteral("-m"), QStringLiteral("0"), image});
    if (failure.isEmpty())
        failure = runTool(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("loop"), image, mountPoint()});
    if (!failure.isEmpty()) {
        m_skipReason = QStringLiteral("no loop-mounted disk: ") + failure;
        return;
    }
    m_mounted = true;
}

LoopDisk::~LoopDisk()
{
    if (!m_mounted)
        return;
    // When the disk is still in use, the lazy unmount detaches it from the folder, which m_dir
    // removes after this body.
    if (!runTool(QStringLiteral("umount"), {mountPoint()}).isEmpty())
        runTool(QStringLiteral("umount"), {QStringLiteral("-l"), mountPoint()});
}

QString LoopDisk::mountPoint() const
{
    return m_dir.filePath(QStringLiteral("mnt"));
}

qint64 LoopDisk::freeBytes() const
{
    struct statvfs stats = {};
    if (statvfs(QFile::encodeName(mountPoint()).constData(), &stats) != 0)
        return -1;
    return qint64(stats.f_bavail) * qint64(stats.f_frsize);
}

bool LoopDisk::leaveFree(qint64 bytes)
{
    const QByteArray path = QFile::encodeName(QDir(mountPoint()).filePath(QStringLiteral("filling")));
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT, 0600);
    if (fd < 0)
        return false;
    // The file's own extent blocks take room too, so the last bytes go in ever smaller pieces.
    qint64 piece = freeBytes() - bytes;
    // Appends the whole excess if it can and halves the piece on each refusal: 10000 refused, then
    // 5000. It ends with under 1024 bytes to take, or after 200 rounds.
    for (int round = 0; round < 200 && piece >= 1024; ++round) {
        const qint64 excess = freeBytes() - bytes;
        if (excess < 1024)
            break;
        piece = std::min(piece, excess);
        if (posix_fallocate(fd, lseek(fd, 0, SEEK_END), off_t(piece)) != 0)
            piece /= 2;
    }
    fsync(fd);
    ::close(fd);
    // Up to 4096 bytes more than asked still count as success, as space goes in whole blocks.
    return freeBytes() <= bytes + 4096;
}

void LoopDisk::unfill()
{
    QFile::remove(QDir(mountPoint()).filePath(QStringLiteral("filling")));
    // Writes the removal out to the disk before the caller goes on.
    sync();
}

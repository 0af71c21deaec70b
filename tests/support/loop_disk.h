#pragma once

#include <QString>
#include <QTemporaryDir>

// A small ext4 disk of one test's own: an image file on a loop device, mounted on a fresh folder (mkfs gives a disk
// under 512 MB 1 KiB blocks). So a full disk is a real one. Needs root and loop devices; where either is missing,
// skipReason() says so and the test skips.
class LoopDisk final
{
public:
    explicit LoopDisk(int megabytes);
    ~LoopDisk();
    LoopDisk(const LoopDisk &) = delete;
    LoopDisk &operator=(const LoopDisk &) = delete;

    bool isMounted() const { return m_mounted; }
    QString skipReason() const { return m_skipReason; }
    QString mountPoint() const;
    qint64 freeBytes() const;

    // Takes room with a file of its own until about bytes stay free (to the block); false where it cannot.
    bool leaveFree(qint64 bytes);
    // Gives that room back.
    void unfill();

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
    QString m_skipReason;
};

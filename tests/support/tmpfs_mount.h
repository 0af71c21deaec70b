#pragma once

#include <QString>

// A small tmpfs mounted on a new folder for the object's lifetime, for real file-system faults that root cannot
// get round: a disk that is full, or one mounted read-only. Mounting needs root and a system that allows it;
// where it is refused, isMounted() is false and why() says so, for QSKIP.
class TmpfsMount final
{
public:
    TmpfsMount(const QString &folder, qint64 bytes, bool readOnly = false);
    ~TmpfsMount();
    TmpfsMount(const TmpfsMount &) = delete;
    TmpfsMount &operator=(const TmpfsMount &) = delete;

    bool isMounted() const { return m_mounted; }
    QString why() const { return m_why; }
    QString path() const { return m_folder; }

    // Mounts the same disk again, read-only, files and all.
    bool remountReadOnly();
    // Fills the disk with one file until nothing more fits; makeRoom() deletes that file again.
    bool fill();
    void makeRoom();

private:
    QString m_folder;
    QString m_why;
    bool m_mounted = false;
};

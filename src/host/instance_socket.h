#pragma once

#include <QString>
#include <QtGlobal>

// Where the local socket of a data folder lives, and who is at the other end of one. The socket lives only in a
// folder of the user's own: the runtime folder when it is the user's with mode 0700, else the folder "run" (mode
// 0700) in the data folder. Another user can neither listen there nor connect, and each side still checks the
// other's user id before it believes it. A later start looks in both, so a start without the runtime folder (from
// another session) still meets the holder.
//
// The folder is held open and the socket is reached through it ("/proc/self/fd/N/<name>"), so a deep data folder
// whose path is longer than a socket address can hold works the same, and the socket is made in the very folder
// whose owner and mode were checked.
class InstanceSocket final
{
public:
    static constexpr const char *ownFolderName = "run";

    enum class Place
    {
        Runtime,    // the runtime folder
        DataFolder, // the folder "run" in the data folder
    };

    // The socket of the data folder (a descriptor of it, which names the socket) in the given place; invalid where
    // that folder is missing or not the user's own with mode 0700. create: make the folder "run" where it is
    // missing.
    InstanceSocket(int dataFolder, Place place, bool create = false);
    // Where the holder listens: the runtime folder, else the data folder's own, made where it is missing.
    static InstanceSocket forHolder(int dataFolder);
    ~InstanceSocket();
    InstanceSocket(InstanceSocket &&other) noexcept;
    InstanceSocket &operator=(InstanceSocket &&other) noexcept;
    InstanceSocket(const InstanceSocket &) = delete;
    InstanceSocket &operator=(const InstanceSocket &) = delete;

    bool isValid() const { return m_folder >= 0; }
    // Why there is no folder for the socket, for the log.
    const QString &error() const { return m_error; }
    // The address to listen on or connect to, valid while this object lives.
    QString address() const;
    // The socket's path in the file system, for the log.
    QString path() const { return m_path; }

    // Whether the process at the other end of the connected local socket runs as this process's user.
    static bool isOwnUser(qintptr socketDescriptor);

private:
    int m_folder = -1;
    QString m_name;
    QString m_path;
    QString m_error;
};

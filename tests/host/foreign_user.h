#pragma once

#include <optional>

#include <sys/types.h>

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

class QProcess;

// Another user of the computer ("nobody"), for what another user leaves in a writer's way: files of theirs, a
// process of theirs that holds a data folder or listens on its socket, or the writer's own start made as that
// user while root's files lie about. The tests run as root; where there is no root or no such user, unavailable()
// says why and the test skips.
class ForeignUser final
{
public:
    static QString unavailable();
    static uid_t uid();
    static gid_t gid();
};

// Folders of the other user's own (home, XDG folders, TMPDIR, a runtime folder), from which it starts the real
// program: under /tmp, since a test's own folders are root's and closed to others.
class ForeignHome final
{
public:
    ForeignHome();

    // Empty when the other user can start the program from here.
    QString unavailable() const { return m_unavailable; }
    QString appDataDir() const;
    // Starts the program as the other user, in these folders.
    void start(QProcess &program) const;

private:
    QTemporaryDir m_dir;
    QString m_unavailable;
};

// A process of the other user, forked from the test (so it needs no program of its own), which reports what it
// hears through a pipe. Ends with this object.
class ForeignProcess final
{
public:
    ForeignProcess() = default;
    ~ForeignProcess();
    ForeignProcess(const ForeignProcess &) = delete;
    ForeignProcess &operator=(const ForeignProcess &) = delete;

    // Holds the lock of the folder, as a copy of the program does, and listens at socketPath, which it binds
    // before it becomes the other user (so the path may lie in a folder closed to that user); it answers
    // "forwarded" to whoever connects. False where it could not start.
    bool holdAndListen(const QString &folder, const QString &socketPath);
    // As the other user, connects to the socket at socketPath, says "forward" and reads until the other end
    // closes. False where it could not connect.
    bool ask(const QString &socketPath);

    pid_t pid() const { return m_pid; }
    // What one conversation brought, once it ended: what the listener was told by one caller, or what the asker
    // was answered. Nothing when none ended within the wait.
    std::optional<QByteArray> nextConversation(int waitMs = 20000);

private:
    enum class Role
    {
        Listener,
        Asker,
    };
    bool forkChild(Role role, const QString &folder, const QString &socketPath);

    pid_t m_pid = -1;
    int m_report = -1;
};

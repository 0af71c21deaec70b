/*
 * Lets a test running as root act as a second user in two ways: ForeignHome starts the real
 * program through setpriv in folders given to that user, and ForeignProcess forks the test and
 * drops root inside the child. A test asks unavailable() first and skips when it names a reason.
 * The forked child sends one "R" through a pipe once it is ready, then the bytes of a conversation
 * closed by a zero byte; readUntil() splits that stream for forkChild() and nextConversation().
 */
#include "foreign_user.h"

#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace {

const char *const s_name = "nobody";

QStringList asForeignUser()
{
    // Without clearing them, root's supplementary groups would stay with the new user and open
    // files to it.
    return {QStringLiteral("--reuid=%1").arg(ForeignUser::uid()), QStringLiteral("--regid=%1").arg(ForeignUser::gid()),
        QStringLiteral("--clear-groups")};
}

// Reads from fd until the byte `end` has come, or the wait is over; false then.
bool readUntil(int fd, char end, QByteArray &into, int waitMs)
{
    // The wait applies to each byte, not to the whole message, so a slow sender can take longer
    // than waitMs in all. The end byte is consumed but not stored: "forward", a line break and a
    // zero byte give "forward" and the line break.
    while (true) {
        pollfd watched = {fd, POLLIN, 0};
        if (::poll(&watched, 1, waitMs) <= 0)
            return false;
        char byte = 0;
        if (::read(fd, &byte, 1) != 1)
            return false;
        if (byte == end)
            return true;
        into += byte;
    }
}

} // namespace

QString ForeignUser::unavailable()
{
    if (::geteuid() != 0)
        return QStringLiteral("acting as another user needs root");
    if (!::getpwnam(s_name))
        return QStringLiteral("this system has no user \"nobody\"");
    return QString();
}

uid_t ForeignUser::uid()
{
    const passwd *user = ::getpwnam(s_name);
    return user ? user->pw_uid : 65534;
}

gid_t ForeignUser::gid()
{
    const passwd *user = ::getpwnam(s_name);
    return user ? user->pw_gid : 65534;
}

ForeignHome::ForeignHome()
    : m_dir(QStringLiteral("/tmp/plumeo-foreign-XXXXXX"))
{
    m_unavailable = ForeignUser::unavailable();
    if (!m_unavailable.isEmpty())
        return;
    // QTemporaryDir makes its folder for the owner alone; 0755 lets the other user pass through to
    // the folders below, which become its own.
    if (!m_dir.isValid() || ::chmod(QFile::encodeName(m_dir.path()).constData(), 0755) != 0) {
        m_unavailable = QStringLiteral("no folder in /tmp");
        return;
    }
    for (const char *name : {"home", "data", "config", "cache", "tmp", "runtime"}) {
        const QByteArray path = QFile::encodeName(m_dir.filePath(QLatin1String(name)));
        if (::mkdir(path.constData(), 0700) != 0 || ::chown(path.constData(), ForeignUser::uid(), ForeignUser::gid()))
            m_unavailable = QStringLiteral("cannot give a folder to the other user");
    }
    // The build folder must be open to the other user.
    QProcess check;
    // Running test -x as that user checks the folders on the way to the program as well as the
    // file's own mode. A missing setpriv ends up as unavailable too.
    check.start(QStringLiteral("setpriv"),
        asForeignUser() << QStringLiteral("test") << QStringLiteral("-x") << QStringLiteral(PLUMEO_BINARY));
    if (!check.waitForFinished(10000) || check.exitStatus() != QProcess::NormalExit || check.exitCode() != 0)
        m_unavailable = QStringLiteral("the program is out of the other user's reach: ") + PLUMEO_BINARY;
}

QString ForeignHome::appDataDir() const
{
    return m_dir.filePath(QStringLiteral("data/com.zqp.plumeonotes"));
}

void ForeignHome::start(QProcess &program) const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), m_dir.filePath(QStringLiteral("home")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), m_dir.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), m_dir.filePath(QStringLiteral("cache")));
    environment.insert(QStringLiteral("TMPDIR"), m_dir.filePath(QStringLiteral("tmp")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.filePath(QStringLiteral("runtime")));
    // The test's screen set-up and session bus are root's.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(m_dir.filePath(QStringLiteral("home")));
    // setpriv replaces itself with the program, so the process id, signals and exit status of the
    // QProcess are the program's.
    program.start(QStringLiteral("setpriv"), asForeignUser() << QStringLiteral(PLUMEO_BINARY));
}

ForeignProcess::~ForeignProcess()
{
    // The check matters: kill() with -1 would signal every process root can reach. An asker that
    // has exited stays a zombie until waitpid(), so its id cannot have passed to another process.
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
    if (m_report >= 0)
        ::close(m_report);
}

bool ForeignProcess::holdAndListen(const QString &folder, const QString &socketPath)
{
    return forkChild(Role::Listener, folder, socketPath);
}

bool ForeignProcess::ask(const QString &socketPath)
{
    return forkChild(Role::Asker, QString(), socketPath);
}

std::optional<QByteArray> ForeignProcess::nextConversation(int waitMs)
{
    QByteArray heard;
    if (m_report < 0 || !readUntil(m_report, '\0', heard, waitMs))
        return std::nullopt;
    return heard;
}

bool ForeignProcess::forkChild(Role role, const QString &folder, const QString &socketPath)
{
    // Everything the child needs is made before the fork: after it, the child calls the system only.
    const QByteArray folderPath = QFile::encodeName(folder);
    const QFileInfo socketInfo(socketPath);
    const int socketFolder = ::open(QFile::encodeName(socketInfo.absolutePath()).constData(), O_PATH | O_DIRECTORY);
    if (socketFolder < 0)
        return false;
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    QByteArray path = QFile::encodeName(socketInfo.absoluteFilePath());
    // sun_path has 108 bytes on Linux, one of them for the closing zero: a path of 107 bytes is
    // used as it is, one of 108 goes through the folder's descriptor, as in /proc/self/fd/7/name.
    // The child inherits that descriptor, so the parent closes its copy only after the fork.
    if (path.size() >= int(sizeof(address.sun_path)))
        path = "/proc/self/fd/" + QByteArray::number(socketFolder) + '/' + QFile::encodeName(socketInfo.fileName());
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()) + 1);
    const uid_t uid = ForeignUser::uid();
    const gid_t gid = ForeignUser::gid();
    int report[2] = {-1, -1};
    if (::pipe2(report, O_CLOEXEC) != 0) {
        ::close(socketFolder);
        return false;
    }

    m_pid = ::fork();
    if (m_pid == 0) {
        ::close(report[0]);
        const int out = report[1];
        const auto becomeForeign = [uid, gid] {
            // The user id goes last, since without root the groups could no longer be changed.
            // Setting the real, effective and saved ids leaves no way back.
            if (::setgroups(0, nullptr) != 0 || ::setresgid(gid, gid, gid) != 0 || ::setresuid(uid, uid, uid) != 0)
                ::_exit(4);
        };
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (role == Role::Listener) {
            // Lock and socket are taken while still root, and the lock lasts because this
            // descriptor is left open. With LOCK_NB, a folder that is already held ends the child
            // instead of blocking it.
            const int lock = ::open(folderPath.constData(), O_RDONLY | O_DIRECTORY);
            if (lock < 0 || ::flock(lock, LOCK_EX | LOCK_NB) != 0)
                ::_exit(2);
            if (::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) != 0)
                ::_exit(3);
            // The credentials a caller sees are the listener's when it starts listening.
            becomeForeign();
            if (::listen(fd, 8) != 0 || ::write(out, "R", 1) != 1)
                ::_exit(5);
            while (true) {
                const int caller = ::accept(fd, nullptr, nullptr);
                if (caller < 0)
                    continue;
                char heard[256];
                ssize_t size = 0;
                // Stops at the line break, since a caller waiting for its answer keeps the
                // connection open.
                while (size < ssize_t(sizeof(heard)) && !std::memchr(heard, '\n', size_t(size))) {
                    const ssize_t n = ::read(caller, heard + size, sizeof(heard) - size_t(size));
                    if (n <= 0)
                        break;
                    size += n;
                }
                ::send(caller, "forwarded\n", 10, MSG_NOSIGNAL);
                ::close(caller);
                // The empty literal supplies the zero byte, so a caller that says nothing still
                // counts as a conversation, with an empty text.
                if (::write(out, heard, size_t(size)) != size || ::write(out, "", 1) != 1)
                    ::_exit(6);
            }
        }
        // Comes before connect(), so that the listener sees this user's credentials and not
        // root's.
        becomeForeign();
        if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) != 0)
            ::_exit(3);
        if (::write(out, "R", 1) != 1)
            ::_exit(5);
        ::send(fd, "forward\n", 8, MSG_NOSIGNAL);
        char answer[256];
        ssize_t size = 0;
        while (size < ssize_t(sizeof(answer))) {
            const ssize_t n = ::read(fd, answer + size, sizeof(answer) - size_t(size));
            if (n <= 0)
                break;
            size += n;
        }
        (void)::write(out, answer, size_t(size));
        (void)::write(out, "", 1);
        ::_exit(0);
    }
    ::close(report[1]);
    ::close(socketFolder);
    m_report = report[0];
    if (m_pid < 0)
        return false;
    QByteArray before;
    // The parent's write end is closed by now, so a child that exits early brings end of file and
    // false at once rather than after 20 seconds.
    return readUntil(m_report, 'R', before, 20000) && before.isEmpty();
}

/*
 * Picks a private folder for the instance socket and keeps its descriptor, through which the
 * socket is then reached. The constructor derives the socket's name from the data folder and opens
 * one of two places, both of which must pass keepIfPrivate. On failure the descriptor stays -1 and
 * the error text says why. The holder and a later start each build their own object, so the name
 * must come out the same in both.
 */
#include "instance_socket.h"

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QFile>

namespace {

// The folder at fd, when it is this user's with mode 0700; closes it otherwise.
int keepIfPrivate(int fd, const QString &what, QString &error)
{
    struct stat info = {};
    if (::fstat(fd, &info) != 0) {
        error = what + QStringLiteral(": ") + qt_error_string(errno);
    } else if (info.st_uid != ::geteuid()) {
        error = what + QStringLiteral(" belongs to user %1").arg(info.st_uid);
    } else if ((info.st_mode & 0777) != 0700) {
        // Printed in base 8, so a folder open to others reads "has mode 755".
        error = what + QStringLiteral(" has mode %1").arg(info.st_mode & 0777, 0, 8);
    } else {
        // On success the descriptor passes to the caller, who must close it.
        return fd;
    }
    ::close(fd);
    return -1;
}

int openRuntimeFolder(QString &error)
{
    const QString path = QFile::decodeName(qgetenv("XDG_RUNTIME_DIR"));
    // An unset variable gives an empty path and is refused here, as is a relative one, which would
    // depend on the working directory.
    if (!path.startsWith(QLatin1Char('/'))) {
        error = QStringLiteral("no runtime folder");
        return -1;
    }
    const int fd
        = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = path + QStringLiteral(": ") + qt_error_string(errno);
        return -1;
    }
    return keepIfPrivate(fd, path, error);
}

int openOwnFolder(int dataFolder, bool create, QString &error)
{
    const char *name = InstanceSocket::ownFolderName;
    // A folder that already exists is no failure; the checks below decide whether it can be used.
    if (create && ::mkdirat(dataFolder, name, 0700) != 0 && errno != EEXIST) {
        error = QStringLiteral("the folder \"%1\" cannot be made: %2").arg(QLatin1String(name), qt_error_string(errno));
        return -1;
    }
    // O_NOFOLLOW refuses a symbolic link named "run", which could lead out of the data folder.
    const int fd = ::openat(dataFolder, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = QStringLiteral("the folder \"%1\": %2").arg(QLatin1String(name), qt_error_string(errno));
        return -1;
    }
    // A folder of ours that a copy of the data folder left open to others is closed again.
    struct stat info = {};
    // Only the holder passes create, so a later start never changes the mode. The result of fchmod
    // can go unread because keepIfPrivate reads the mode afresh.
    if (create && ::fstat(fd, &info) == 0 && info.st_uid == ::geteuid() && (info.st_mode & 0777) != 0700)
        ::fchmod(fd, 0700);
    return keepIfPrivate(fd, QStringLiteral("the folder \"%1\"").arg(QLatin1String(name)), error);
}

QString folderPath(int fd)
{
    return QFile::symLinkTarget(QStringLiteral("/proc/self/fd/%1").arg(fd));
}

} // namespace

InstanceSocket::InstanceSocket(int dataFolder, Place place, bool create)
{
    // Named after the data folder's path as the system resolved it, links and all.
    const QString data = folderPath(dataFolder);
    if (data.isEmpty()) {
        m_error = QStringLiteral("the data folder has no path");
        return;
    }
    // 24 of the 64 hex digits keep the name at 31 characters: with "/proc/self/fd/12/" in front
    // the address takes 48, well within the 108 bytes of a Linux socket address.
    m_name = QStringLiteral("plumeo-")
        + QString::fromLatin1(
            QCryptographicHash::hash(QFile::encodeName(data), QCryptographicHash::Sha256).toHex().left(24));
    m_folder = place == Place::Runtime ? openRuntimeFolder(m_error) : openOwnFolder(dataFolder, create, m_error);
    if (m_folder >= 0)
        m_path = folderPath(m_folder) + QLatin1Char('/') + m_name;
}

InstanceSocket InstanceSocket::forHolder(int dataFolder)
{
    InstanceSocket runtime(dataFolder, Place::Runtime);
    if (runtime.isValid())
        return runtime;
    InstanceSocket own(dataFolder, Place::DataFolder, true);
    // Both reasons go into the log, joined by "; ", since either folder would have done.
    if (!own.isValid())
        own.m_error = runtime.m_error + QStringLiteral("; ") + own.m_error;
    return own;
}

InstanceSocket::~InstanceSocket()
{
    if (m_folder >= 0)
        ::close(m_folder);
}

// The source is left with -1, so its destructor does not close the descriptor that now belongs
// here.
InstanceSocket::InstanceSocket(InstanceSocket &&other) noexcept
    : m_folder(std::exchange(other.m_folder, -1))
    , m_name(std::move(other.m_name))
    , m_path(std::move(other.m_path))
    , m_error(std::move(other.m_error))
{ }

InstanceSocket &InstanceSocket::operator=(InstanceSocket &&other) noexcept
{
    if (this != &other) {
        if (m_folder >= 0)
            ::close(m_folder);
        m_folder = std::exchange(other.m_folder, -1);
        m_name = std::move(other.m_name);
        m_path = std::move(other.m_path);
        m_error = std::move(other.m_error);
    }
    return *this;
}

// The number is this process's own descriptor: a holder at 12 and a later start at 9 use different
// addresses for the same socket.
QString InstanceSocket::address() const
{
    return QStringLiteral("/proc/self/fd/%1/").arg(m_folder) + m_name;
}

// Asks the kernel for the peer's credentials, so nothing the peer sends counts. A negative
// descriptor, a failed call or an answer of another length all give false.
bool InstanceSocket::isOwnUser(qintptr socketDescriptor)
{
    struct ucred peer = {};
    socklen_t length = sizeof(peer);
    if (socketDescriptor < 0 || ::getsockopt(int(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0
        || length != sizeof(peer))
        return false;
    return peer.uid == ::geteuid();
}

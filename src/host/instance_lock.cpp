#include "instance_lock.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QThread>
#include <QWidget>

#include "instance_socket.h"

namespace {

Q_LOGGING_CATEGORY(lcInstance, "plumeo.host")

const QByteArray s_ask = QByteArrayLiteral("forward\n");
const QByteArray s_answer = QByteArrayLiteral("forwarded\n");

// O_NONBLOCK: whatever stands at the path, opening it never waits.
int openFolder(const QString &path)
{
    return ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
}

// The process that holds a flock on the file open at fd, from /proc/locks ("1: FLOCK ADVISORY WRITE <pid>
// <major>:<minor>:<inode> 0 EOF"). Where the file system reports another device number than the lock table (a
// btrfs subvolume), the one lock on that inode number is taken.
qint64 lockHolder(int fd)
{
    struct stat info = {};
    if (::fstat(fd, &info) != 0)
        return 0;
    const QByteArray inode = ':' + QByteArray::number(quint64(info.st_ino));
    const QByteArray device = QByteArray::number(major(info.st_dev), 16).rightJustified(2, '0') + ':'
        + QByteArray::number(minor(info.st_dev), 16).rightJustified(2, '0');
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly))
        return 0;
    qint64 sameInode = 0;
    int sameInodeCount = 0;
    // The file has no size to end at: read until a line comes empty.
    while (true) {
        const QByteArray line = locks.readLine(1024);
        if (line.isEmpty())
            break;
        const QList<QByteArray> fields = line.simplified().split(' ');
        // Waiting requests ("1: -> FLOCK ...") hold nothing.
        if (fields.size() < 6 || fields.at(1) != "FLOCK" || !fields.at(5).endsWith(inode))
            continue;
        const qint64 pid = fields.at(4).toLongLong();
        if (fields.at(5) == device + inode)
            return pid;
        ++sameInodeCount;
        sameInode = pid;
    }
    return sameInodeCount == 1 ? sameInode : 0;
}

} // namespace

InstanceLock::InstanceLock(const QString &dataFolder, QObject *parent)
    : QObject(parent)
    , m_folder(dataFolder)
{ }

InstanceLock::~InstanceLock()
{
    // The socket goes while its folder is still open; the kernel drops the lock with the folder's descriptor.
    if (m_server)
        m_server->close();
    m_socket.reset();
    if (m_folderFd >= 0)
        ::close(m_folderFd);
}

qint64 InstanceLock::holderOf(const QString &dataFolder)
{
    const int fd = openFolder(dataFolder);
    if (fd < 0)
        return 0;
    const qint64 pid = lockHolder(fd);
    ::close(fd);
    return pid;
}

InstanceLock::Outcome InstanceLock::acquire()
{
    QDir().mkpath(m_folder);
    const int fd = openFolder(m_folder);
    if (fd < 0) {
        // A folder that cannot be opened holds no database either: the start page says why.
        qCWarning(lcInstance).noquote() << "the data folder cannot be locked:" << m_folder << qt_error_string(errno);
        return Outcome::First;
    }
    int locked = 0;
    do {
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked == 0) {
        m_folderFd = fd;
        listen();
        return Outcome::First;
    }
    if (errno != EWOULDBLOCK) {
        // A file system without locks: nothing tells copies apart, and the database's own locks keep its file whole.
        qCWarning(lcInstance).noquote() << "the data folder cannot be locked:" << m_folder << qt_error_string(errno);
        ::close(fd);
        return Outcome::First;
    }
    const bool forwarded = askHolderToForward(fd);
    if (!forwarded)
        m_holderPid = lockHolder(fd);
    ::close(fd);
    return forwarded ? Outcome::Forwarded : Outcome::Running;
}

bool InstanceLock::askHolderToForward(int folder)
{
    // The holder may have taken the lock a moment ago and not be listening yet.
    const QDeadlineTimer deadline(answerTime);
    QLocalSocket socket;
    const auto connectAt = [&socket, folder, &deadline](InstanceSocket::Place where) {
        const InstanceSocket place(folder, where);
        if (!place.isValid())
            return false;
        socket.connectToServer(place.address());
        return socket.waitForConnected(int(deadline.remainingTime()));
    };
    while (!connectAt(InstanceSocket::Place::Runtime) && !connectAt(InstanceSocket::Place::DataFolder)) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
    if (!InstanceSocket::isOwnUser(socket.socketDescriptor())) {
        qCWarning(lcInstance) << "the socket of this data folder is held by another user: not believed";
        return false;
    }
    socket.write(s_ask);
    if (!socket.waitForBytesWritten(int(deadline.remainingTime())))
        return false;
    while (!socket.canReadLine()) {
        if (deadline.hasExpired() || !socket.waitForReadyRead(int(deadline.remainingTime())))
            return false;
    }
    return socket.readLine() == s_answer;
}

void InstanceLock::listen()
{
    m_socket = std::make_unique<InstanceSocket>(InstanceSocket::forHolder(m_folderFd));
    if (!m_socket->isValid()) {
        qCWarning(lcInstance).noquote() << "a later start cannot reach this copy: no folder of this user's own "
                                           "for its socket:"
                                        << m_socket->error();
        return;
    }
    const QString address = m_socket->address();
    // A socket left by a killed copy: the lock is ours now, so nobody listens on it.
    QLocalServer::removeServer(address);
    m_server = new QLocalServer(this);
    if (!m_server->listen(address)) {
        qCWarning(lcInstance).noquote() << "a later start cannot reach this copy:" << m_socket->path()
                                        << m_server->errorString();
        return;
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection())
            answer(socket);
    });
}

void InstanceLock::answer(QLocalSocket *socket)
{
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    if (!InstanceSocket::isOwnUser(socket->socketDescriptor())) {
        qCWarning(lcInstance) << "a process of another user asked this copy: not answered";
        socket->abort();
        socket->deleteLater();
        return;
    }
    connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
        if (!socket->canReadLine())
            return;
        if (socket->readLine() == s_ask) {
            bringForward();
            socket->write(s_answer);
        }
        socket->disconnectFromServer();
    });
}

void InstanceLock::bringForward()
{
    qCInfo(lcInstance) << "a second start on this data folder: the window comes forward";
    // While the start is still under way the window is hidden; it shows itself once ready.
    if (!m_window || !m_window->isVisible())
        return;
    m_window->setWindowState(m_window->windowState() & ~Qt::WindowMinimized);
    m_window->raise();
    m_window->activateWindow();
}

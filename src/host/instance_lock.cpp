#include "instance_lock.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QThread>
#include <QWidget>

namespace {

Q_LOGGING_CATEGORY(lcInstance, "plumeo.host")

const QByteArray s_ask = QByteArrayLiteral("forward\n");
const QByteArray s_answer = QByteArrayLiteral("forwarded\n");

} // namespace

InstanceLock::InstanceLock(const QString &dataFolder, QObject *parent)
    : QObject(parent)
    , m_folder(dataFolder)
    , m_lock(QDir(dataFolder).filePath(QString::fromLatin1(lockFileName)))
{
    // Stale only when the process it names is gone: a copy that runs for days keeps its lock.
    m_lock.setStaleLockTime(0);
}

InstanceLock::~InstanceLock()
{
    if (m_server)
        m_server->close();
}

QString InstanceLock::serverName(const QString &dataFolder)
{
    const QString folder = QFileInfo(dataFolder).canonicalFilePath().isEmpty()
        ? QDir::cleanPath(QFileInfo(dataFolder).absoluteFilePath())
        : QFileInfo(dataFolder).canonicalFilePath();
    const QByteArray hash = QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha256).toHex().left(24);
    return QDir(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation))
        .filePath(QStringLiteral("plumeo-") + QString::fromLatin1(hash));
}

InstanceLock::Outcome InstanceLock::acquire()
{
    QDir().mkpath(m_folder);
    if (m_lock.tryLock(0)) {
        listen();
        return Outcome::First;
    }
    if (m_lock.error() != QLockFile::LockFailedError) {
        // A folder that cannot be written holds no lock and no database either: the start page says why.
        qCWarning(lcInstance).noquote() << "no lock in the data folder" << m_folder;
        return Outcome::First;
    }
    return askHolderToForward() ? Outcome::Forwarded : Outcome::Running;
}

bool InstanceLock::askHolderToForward()
{
    // The holder may have taken the lock a moment ago and not be listening yet.
    const QDeadlineTimer deadline(answerTime);
    QLocalSocket socket;
    while (true) {
        socket.connectToServer(serverName(m_folder));
        if (socket.waitForConnected(int(deadline.remainingTime())))
            break;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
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
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    const QString name = serverName(m_folder);
    // A socket left by a killed copy: the lock is ours now, so nobody listens on it.
    QLocalServer::removeServer(name);
    if (!m_server->listen(name)) {
        qCWarning(lcInstance).noquote() << "a later start cannot reach this copy:" << m_server->errorString();
        return;
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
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

int InstanceLock::showRunningNotice(QApplication &application)
{
    qCWarning(lcInstance).noquote() << "the copy that holds this data folder does not answer:"
                                    << QString::fromUtf16(runningNotice);
    QMessageBox box(QMessageBox::Information, QStringLiteral("墨舟"), QString::fromUtf16(runningNotice));
    box.setObjectName(QStringLiteral("runningNotice"));
    box.addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
    QObject::connect(&box, &QMessageBox::finished, &application, &QCoreApplication::quit);
    box.show();
    application.exec();
    return 1;
}

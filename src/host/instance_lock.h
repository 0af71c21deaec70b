#pragma once

#include <chrono>
#include <memory>

#include <QObject>
#include <QPointer>
#include <QString>

class InstanceSocket;
class QLocalServer;
class QLocalSocket;
class QWidget;

// One copy of the program per data folder, so that a database never has two writers.
//
// Which copy holds the folder is decided by a lock the kernel keeps on the folder itself (flock on a descriptor of
// the folder) for as long as the holder lives, and drops when it ends, however it ends. Nothing is written, read,
// created or parsed for it: no file left by a crash, a power cut, a start as another user or a copy of the folder
// from another computer can block a start, and on a full or read-only disk the start goes on to the database,
// whose open names the true cause. The holder listens on a local socket (InstanceSocket); a later start on the
// same folder asks it to bring its window forward, and ends. Copies on other data folders do not meet.
class InstanceLock final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InstanceLock)

public:
    enum class Outcome
    {
        First,     // this copy holds the folder (or the folder cannot hold a lock, and the start says why)
        Forwarded, // the copy that holds it has brought its window forward
        Running,   // the copy that holds it did not answer
    };

    // How long a later start waits for the first copy to answer.
    static constexpr std::chrono::milliseconds answerTime{3000};

    explicit InstanceLock(const QString &dataFolder, QObject *parent = nullptr);
    ~InstanceLock() override;

    // Before the event loop runs: a later start blocks until the first copy answers or answerTime has passed.
    Outcome acquire();
    // The window that a later start brings forward.
    void setWindow(QWidget *window) { m_window = window; }
    // After Running: the process that holds the folder; 0 where the system does not say.
    qint64 holderPid() const { return m_holderPid; }

    // The process that holds the lock of the data folder, as the kernel's table of locks names it; 0 when none
    // does (or the folder cannot be opened).
    static qint64 holderOf(const QString &dataFolder);

private:
    bool askHolderToForward(int folder);
    void listen();
    void answer(QLocalSocket *socket);
    void bringForward();

    QString m_folder;
    // Open for the life of this copy: the lock is held on it.
    int m_folderFd = -1;
    std::unique_ptr<InstanceSocket> m_socket;
    QLocalServer *m_server = nullptr;
    QPointer<QWidget> m_window;
    qint64 m_holderPid = 0;
};

#pragma once

#include <chrono>

#include <QLockFile>
#include <QObject>
#include <QPointer>
#include <QString>

class QApplication;
class QLocalServer;
class QWidget;

// One copy of the program per data folder, so that a database never has two writers. The first start holds the
// folder's lock file and listens on a local socket named after the folder; a later start on the same folder asks
// that copy to bring its window forward, and ends. A lock left by a copy that was killed names a process that no
// longer runs, and the next start takes it over. Copies on other data folders do not meet.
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

    static constexpr const char16_t *runningNotice = u"墨舟已在运行";
    static constexpr const char *lockFileName = "plumeo.lock";
    // How long a later start waits for the first copy to answer.
    static constexpr std::chrono::milliseconds answerTime{3000};

    explicit InstanceLock(const QString &dataFolder, QObject *parent = nullptr);
    ~InstanceLock() override;

    // Before the event loop runs: a later start blocks until the first copy answers or answerTime has passed.
    Outcome acquire();
    // The window that a later start brings forward.
    void setWindow(QWidget *window) { m_window = window; }

    // The local socket of a data folder, in the user's runtime folder.
    static QString serverName(const QString &dataFolder);
    // Where the first copy cannot be reached: says runningNotice until the writer closes it; the exit status.
    static int showRunningNotice(QApplication &application);

private:
    bool askHolderToForward();
    void listen();
    void bringForward();

    QString m_folder;
    QLockFile m_lock;
    QLocalServer *m_server = nullptr;
    QPointer<QWidget> m_window;
};

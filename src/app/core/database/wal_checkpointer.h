#pragma once

#include <QByteArray>
#include <QObject>

class QSqlDatabase;
class QTimer;
struct sqlite3;

// Copies the database's log into its file (the checkpoint) and keeps the log from taking the disk. Lives on the
// database thread; every call comes from there.
//
// Commits only append to the log. It is copied once the thread has had no job for a pause, and by a commit that
// finds the log past its bound: 32 MiB, or half the room left on the disk where that is less, so the log never
// takes the room that the writer's next saves need. Once copied, the next commit starts the log again from its
// beginning and cuts the file back to that bound (a log cut back further would take new blocks from the disk at
// every save of a long text, which costs each of them more time than the copy). A copy that fails (the file must grow on a full disk, or cannot be
// written) is owed: it is tried again on a timer, from one second up to every 30 seconds, and before the next job
// once the disk has more room, so the writer's text is stored as soon as the cause is gone.
class WalCheckpointer final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WalCheckpointer)

public:
    static constexpr qint64 maxLogBytes = qint64(32) << 20;
    static constexpr int firstRetryMs = 1000;
    static constexpr int lastRetryMs = 30000;

    explicit WalCheckpointer(int idleMs, QObject *parent = nullptr);

    bool isOwed() const { return m_owed; }

    // Takes over the connection's commits; path is the database file's.
    void attach(QSqlDatabase &db, const QString &path);
    // Before the connection closes.
    void detach();
    void beforeJob();
    void afterJob();
    void setIdleDelay(int ms);

private:
    static int onCommit(void *context, sqlite3 *handle, const char *name, int frames);
    qint64 freeBytes() const;
    qint64 logBound() const;
    void fitKeptLog();
    void checkpoint(const char *when);

    QTimer *m_idle = nullptr;
    QTimer *m_retry = nullptr;
    sqlite3 *m_handle = nullptr;
    QByteArray m_folder;
    qint64 m_pageBytes = 4096;
    qint64 m_keptLog = -1;
    bool m_owed = false;
    int m_retryMs = 0;
    qint64 m_freeAtFailure = 0;
};

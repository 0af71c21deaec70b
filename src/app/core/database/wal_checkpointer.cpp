#include "core/database/wal_checkpointer.h"

#include <algorithm>

#include <sys/statvfs.h>

#include <QFileInfo>
#include <QLoggingCategory>
#include <QSqlDatabase>
#include <QTimer>

#include <sqlite3.h>

#include "core/database/sql_utils.h"

namespace {

Q_LOGGING_CATEGORY(lcCheckpoint, "plumeo.db")

} // namespace

WalCheckpointer::WalCheckpointer(int idleMs, QObject *parent)
    : QObject(parent)
    , m_idle(new QTimer(this))
    , m_retry(new QTimer(this))
{
    // Restarted by every job, so it fires once the thread has had nothing to do for its interval.
    m_idle->setSingleShot(true);
    m_idle->setInterval(idleMs);
    connect(m_idle, &QTimer::timeout, this, [this] { checkpoint("idle"); });
    m_retry->setSingleShot(true);
    connect(m_retry, &QTimer::timeout, this, [this] {
        if (m_owed)
            checkpoint("retry");
    });
}

void WalCheckpointer::attach(QSqlDatabase &db, const QString &path)
{
    m_handle = SqlUtils::handleOf(db);
    m_folder = QFileInfo(path).absolutePath().toLocal8Bit();
    m_pageBytes = std::max<qint64>(512, SqlUtils::selectInt(db, QStringLiteral("PRAGMA page_size")));
    m_keptLog = -1;
    // In place of SQLite's own copy at 1,000 pages (a later PRAGMA wal_autocheckpoint would put that back).
    if (m_handle)
        sqlite3_wal_hook(m_handle, &WalCheckpointer::onCommit, this);
    fitKeptLog();
}

void WalCheckpointer::detach()
{
    if (m_handle)
        sqlite3_wal_hook(m_handle, nullptr, nullptr);
    m_handle = nullptr;
    m_idle->stop();
    m_retry->stop();
    m_owed = false;
    m_retryMs = 0;
}

void WalCheckpointer::beforeJob()
{
    if (m_owed && freeBytes() > m_freeAtFailure)
        checkpoint("space freed");
}

void WalCheckpointer::afterJob()
{
    if (!m_handle)
        return;
    fitKeptLog();
    m_idle->start();
}

// Follows the room on the disk in whole MiB, so the statement runs only when that changes.
void WalCheckpointer::fitKeptLog()
{
    const qint64 kept = logBound() & ~((qint64(1) << 20) - 1);
    if (!m_handle || kept == m_keptLog)
        return;
    const QByteArray sql = "PRAGMA journal_size_limit = " + QByteArray::number(kept);
    if (sqlite3_exec(m_handle, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK)
        m_keptLog = kept;
}

void WalCheckpointer::setIdleDelay(int ms)
{
    m_idle->setInterval(ms);
    if (m_idle->isActive())
        m_idle->start();
}

// Inside the commit, once it is in the log: whatever the copy does, the commit stands and its statement succeeds.
int WalCheckpointer::onCommit(void *context, sqlite3 *, const char *, int frames)
{
    auto *self = static_cast<WalCheckpointer *>(context);
    const qint64 logBytes = qint64(frames) * self->m_pageBytes;
    if (logBytes >= self->logBound())
        self->checkpoint("commit");
    return SQLITE_OK;
}

qint64 WalCheckpointer::freeBytes() const
{
    struct statvfs stats = {};
    if (m_folder.isEmpty() || statvfs(m_folder.constData(), &stats) != 0)
        return maxLogBytes * 2;
    return qint64(stats.f_bavail) * qint64(stats.f_frsize);
}

qint64 WalCheckpointer::logBound() const
{
    return std::min(maxLogBytes, freeBytes() / 2);
}

void WalCheckpointer::checkpoint(const char *when)
{
    if (!m_handle)
        return;
    const int rc = sqlite3_wal_checkpoint_v2(m_handle, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    // Another connection in the middle of its own copy: it does the work.
    if (rc == SQLITE_OK || (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) {
        if (m_owed)
            qCInfo(lcCheckpoint).noquote() << QStringLiteral("checkpoint done again (%1)").arg(QLatin1String(when));
        m_owed = false;
        m_retryMs = 0;
        m_retry->stop();
        return;
    }
    qCWarning(lcCheckpoint).noquote() << QStringLiteral("checkpoint failed (%1): %2")
                                             .arg(QLatin1String(when), QString::fromUtf8(sqlite3_errmsg(m_handle)));
    m_owed = true;
    m_freeAtFailure = freeBytes();
    m_retryMs = m_retryMs == 0 ? firstRetryMs : std::min(lastRetryMs, m_retryMs * 2);
    m_retry->start(m_retryMs);
}

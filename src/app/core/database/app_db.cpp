#include "core/database/app_db.h"

#include <atomic>
#include <cerrno>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSqlError>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <sqlite3.h>

#include "core/database/article/article_dao.h"
#include "core/database/db_error.h"
#include "core/database/book/book_dao.h"
#include "core/database/group/group_dao.h"
#include "core/database/history/history_dao.h"
#include "core/database/recycle/recycle_dao.h"
#include "core/database/sql_utils.h"
#include "core/database/sqlite_vfs.h"
#include "core/database/stat/stat_dao.h"
#include "core/database/volume/volume_dao.h"
#include "core/database/wal_checkpointer.h"

namespace {

Q_LOGGING_CATEGORY(lcDb, "plumeo.db")

const QString s_connectionName = QStringLiteral("plumeo_db");

// Lives on the database thread; queued calls on it run one after another in the order posted.
class DbExecutor final : public QObject
{
public:
    using QObject::QObject;
};

struct DbThread
{
    QThread thread;
    DbExecutor *executor = nullptr;
    // Lives on the database thread.
    WalCheckpointer *checkpointer = nullptr;
    // Touched only on the database thread.
    QString openPath;

    DbThread()
    {
        thread.setObjectName(QStringLiteral("plumeo-db"));
        executor = new DbExecutor;
        executor->moveToThread(&thread);
        checkpointer = new WalCheckpointer(AppDb::idleCheckpointMs);
        checkpointer->moveToThread(&thread);
        thread.start();
    }

    // Database thread.
    void closeConnection()
    {
        checkpointer->detach();
        if (QSqlDatabase::contains(s_connectionName)) {
            SqlUtils::forgetStatements();
            QSqlDatabase::database(s_connectionName, false).close();
            QSqlDatabase::removeDatabase(s_connectionName);
        }
        openPath.clear();
    }

    // Runs while the application object is still alive (a post routine): finishes every queued job, closes the
    // connection and stops the thread. A job that never ends (a stuck disk) must not keep the program from
    // ending: past the limit the program ends without it.
    void shutdown()
    {
        if (!thread.isRunning())
            return;
        QMetaObject::invokeMethod(
            executor,
            [this] {
                closeConnection();
                thread.quit();
            },
            Qt::QueuedConnection);
        if (!thread.wait(QDeadlineTimer(shutdownLimit.count()))) {
            qCWarning(lcDb) << "the database thread was still busy when the program ended";
            leftRunning = true;
        }
    }

    std::chrono::milliseconds shutdownLimit = AppDb::defaultShutdownLimit;
    bool leftRunning = false;
};

DbThread &dbThread()
{
    static DbThread *s_thread = [] {
        auto *created = new DbThread;
        qAddPostRoutine([] { dbThread().shutdown(); });
        return created;
    }();
    return *s_thread;
}

std::atomic<quint64> s_issued{0};

// Main-thread view of the state, for isOpen() and path().
QString s_path;
bool s_open = false;
// Counts the closes asked for, so an open that completes after a later close does not count as open.
quint64 s_closeCount = 0;

bool looksLikeSqlite(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return file.read(16) == QByteArray("SQLite format 3\0", 16);
}

QString tableList()
{
    return QStringLiteral("tb_group, tb_book, tb_volume, tb_article, tb_history, tb_recycle, tb_stat");
}

QStringList createStatements()
{
    return {RowCodec::createTableSql<Group>(), RowCodec::createTableSql<Book>(), RowCodec::createTableSql<Volume>(),
        RowCodec::createTableSql<Article>(), RowCodec::createTableSql<History>(), RowCodec::createTableSql<Recycle>(),
        RowCodec::createTableSql<Stat>()};
}

// The indexes behind the table queries, so their work grows with what they touch rather than with the library:
// snapshots by article and time, articles by book, type and volume in catalogue order, the word sums (covering, so
// a sum never reads the chapter texts), positions, the sync marks, recycle-bin ages and statistics days. Only
// indexes: no column changes, so files written with them still open in earlier versions of the program.
const QStringList &indexStatements()
{
    static const QStringList s_statements{
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_history_article_time ON tb_history (articleId, createTime)"),
        // Covers the catalogue lists as well, which then never read past a chapter's text to its later columns.
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_article_book_volume ON tb_article "
                       "(bookId, type, volumeId, seq, createTime, sync, id, name, wordsNumText, wordsNumAll)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_article_words "
                       "ON tb_article (type, bookId, volumeId, sync, wordsNumText, wordsNumAll)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_article_seq ON tb_article (seq)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_article_sync ON tb_article (sync)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_volume_book ON tb_volume (bookId, seq, createTime)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_volume_seq ON tb_volume (seq)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_volume_sync ON tb_volume (sync)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_book_group ON tb_book (groupId, seq, createTime)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_book_seq ON tb_book (seq, createTime)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_book_sync ON tb_book (sync)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_group_seq ON tb_group (seq, createTime)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_group_sync ON tb_group (sync)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_recycle_time ON tb_recycle (updateTime)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_recycle_sync ON tb_recycle (sync)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_stat_date ON tb_stat (date)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_stat_sync ON tb_stat (sync)"),
    };
    return s_statements;
}

void createIndexes(QSqlDatabase &db)
{
    SqlUtils::inTransaction(db, [&] {
        for (const QString &statement : indexStatements())
            SqlUtils::exec(db, statement);
    });
}

void createSchema(QSqlDatabase &db)
{
    SqlUtils::inTransaction(db, [&] {
        for (const QString &statement : createStatements())
            SqlUtils::exec(db, statement);
        for (const QString &statement : indexStatements())
            SqlUtils::exec(db, statement);
        SqlUtils::exec(db, QStringLiteral("PRAGMA user_version = %1").arg(AppDb::schemaVersion));
    });
}

// Versions 1 and 2 lack tb_group and may hold NULL in tb_book.groupId; the book table is rebuilt so that the
// column carries its NOT NULL default. One transaction: a failure leaves the file at its old version.
void upgradeSchema(QSqlDatabase &db, int from)
{
    SqlUtils::inTransaction(db, [&] {
        if (from == 1) {
            SqlUtils::exec(db, QStringLiteral("ALTER TABLE tb_book ADD groupId TEXT NOT NULL DEFAULT ''"));
            SqlUtils::exec(db, RowCodec::createTableSql<Group>());
        }
        SqlUtils::exec(
            db, QStringLiteral("UPDATE tb_book SET groupId = ? WHERE groupId IS NULL"), {QStringLiteral("")});
        SqlUtils::exec(db, QStringLiteral("ALTER TABLE tb_book RENAME TO tb_book_old"));
        SqlUtils::exec(db, RowCodec::createTableSql<Book>());
        // Named columns, so an old table whose columns stand in another order is copied field by field.
        const QString columns = RowCodec::columnNames<Book>().join(QStringLiteral(", "));
        SqlUtils::exec(db, QStringLiteral("INSERT INTO tb_book (%1) SELECT %1 FROM tb_book_old").arg(columns));
        SqlUtils::exec(db, QStringLiteral("DROP TABLE tb_book_old"));
        SqlUtils::exec(db, QStringLiteral("PRAGMA user_version = %1").arg(AppDb::schemaVersion));
    });
}

[[noreturn]] void refuse(const QString &path, const QString &why, const QString &detail = QString())
{
    throw DbError((detail.isEmpty() ? why : detail) + QStringLiteral(" (") + path + QLatin1Char(')'),
        QStringLiteral("无法打开数据库文件“%1”：%2").arg(QDir::toNativeSeparators(path), why));
}

// The writer's reason for a failed open, from the kind of SQLite's result code (told with the folder where it helps);
// SQLite's own text and the statement go to the log only.
QString plainReason(int sqliteCode, const QString &path)
{
    const QString folder = QDir::toNativeSeparators(QFileInfo(path).absolutePath());
    switch (DbError::causeOf(sqliteCode)) {
    case DbError::Cause::ReadOnly:
        return QStringLiteral("文件无法写入，请确认该文件和它所在的文件夹“%1”允许写入").arg(folder);
    case DbError::Cause::Busy:
        return QStringLiteral("文件正被其他程序使用，请关闭后重试");
    case DbError::Cause::Corrupt:
        return QStringLiteral("文件已损坏，无法读取");
    case DbError::Cause::Full:
        return QStringLiteral("磁盘空间不足");
    case DbError::Cause::Other:
        break;
    }
    return QStringLiteral("读写文件时出错（位于文件夹“%1”）").arg(folder);
}

bool isOutOfSpace(int error)
{
    return error == ENOSPC || error == EDQUOT;
}

// Runs on the database thread. Nothing is written to an existing file before its version has been checked.
void openOnDbThread(const QString &path)
{
    DbThread &state = dbThread();
    if (state.openPath == path && QSqlDatabase::contains(s_connectionName))
        return;
    state.closeConnection();
    SqliteVfs::install();

    const QFileInfo info(path);
    const bool existed = info.exists() && info.size() > 0;
    if (existed && !looksLikeSqlite(path))
        refuse(path, QStringLiteral("文件不是可读取的数据库"));
    if (!QDir().mkpath(info.absolutePath()))
        refuse(path, QStringLiteral("无法创建所在的文件夹"));

    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), s_connectionName);
        db.setDatabaseName(path);
        try {
            if (!db.open())
                refuse(path, plainReason(db.lastError().nativeErrorCode().toInt(), path), db.lastError().text());
            // SQLite opens a file it may not write for reading only, and every save would then fail.
            if (sqlite3 *handle = SqlUtils::handleOf(db); handle && sqlite3_db_readonly(handle, "main") == 1)
                refuse(path, plainReason(SQLITE_READONLY, path), QStringLiteral("opened for reading only"));
            const int version = int(SqlUtils::selectInt(db, QStringLiteral("PRAGMA user_version")));
            const qint64 objects = SqlUtils::selectInt(db, QStringLiteral("SELECT COUNT(0) FROM sqlite_master"));
            if (version > AppDb::schemaVersion)
                refuse(path,
                    QStringLiteral("数据库版本 %1 高于本程序支持的版本 %2，请升级程序")
                        .arg(version)
                        .arg(AppDb::schemaVersion));
            if (version == 0 && objects > 0)
                refuse(path, QStringLiteral("文件不是本程序的数据库"));
            if (version == 0)
                createSchema(db);
            else if (version < AppDb::schemaVersion)
                upgradeSchema(db, version);
            // Files written before the indexes existed get them now.
            createIndexes(db);
            SqlUtils::exec(db, QStringLiteral("PRAGMA journal_mode = WAL"));
            // Every commit is in the log and survives a crash from there; copying the log into the file (the
            // checkpoint) is work of idle moments, and of a commit only past the log's bound (WalCheckpointer): at
            // SQLite's default of 1,000 pages, a chapter of a million characters (about 750 pages a save) was
            // copied inside every second save.
            state.checkpointer->attach(db, path);
            // Freed pages (those of a replaced text) are not overwritten with zeros: that doubled what a save of a
            // long text wrote. Deleted content is still cleared from the pages a change writes anyway.
            SqlUtils::exec(db, QStringLiteral("PRAGMA secure_delete = FAST"));
            // Up to 64 MiB of pages kept in memory (the default is 2 MiB): a large sync or import then keeps most
            // pages it changes until it commits, instead of writing them to the log early and reading them back.
            SqlUtils::exec(db, QStringLiteral("PRAGMA cache_size = -65536"));
            ok = true;
        } catch (const DbError &e) {
            // The same result code stands for a full disk and for a file that cannot be written; the system's
            // own error tells them apart.
            int code = e.sqliteCode();
            if (sqlite3 *handle = SqlUtils::handleOf(db); handle && isOutOfSpace(sqlite3_system_errno(handle)))
                code = SQLITE_FULL;
            state.checkpointer->detach();
            SqlUtils::forgetStatements();
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(s_connectionName);
            if (e.userMessage().startsWith(QStringLiteral("无法打开数据库文件")))
                throw;
            refuse(path, plainReason(code, path), QString::fromUtf8(e.what()));
        }
    }
    if (ok)
        state.openPath = path;
}

} // namespace

void AppDb::post(std::function<void()> job)
{
    s_issued.fetch_add(1, std::memory_order_relaxed);
    QMetaObject::invokeMethod(
        dbThread().executor,
        [job = std::move(job)] {
            WalCheckpointer *checkpointer = dbThread().checkpointer;
            checkpointer->beforeJob();
            job();
            checkpointer->afterJob();
        },
        Qt::QueuedConnection);
}

void AppDb::setIdleCheckpointDelay(int ms)
{
    QMetaObject::invokeMethod(
        dbThread().executor, [ms] { dbThread().checkpointer->setIdleDelay(ms); }, Qt::QueuedConnection);
}

QSqlDatabase AppDb::connection()
{
    if (!QSqlDatabase::contains(s_connectionName))
        throw DbError(QStringLiteral("database is not open"), QStringLiteral("数据库尚未打开"));
    return QSqlDatabase::database(s_connectionName, false);
}

QCoro::Task<QString> AppDb::getDatabasesDir()
{
    co_return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QCoro::Task<> AppDb::open()
{
    const QString dir = co_await getDatabasesDir();
    co_await open(QDir(dir).filePath(QString::fromLatin1(fileName)));
}

QCoro::Task<> AppDb::open(QString path)
{
    const quint64 closesBefore = s_closeCount;
    auto promise = std::make_shared<QPromise<void>>();
    QFuture<void> future = promise->future();
    promise->start();
    post([promise, path] {
        try {
            openOnDbThread(path);
        } catch (...) {
            promise->setException(std::current_exception());
        }
        promise->finish();
    });
    try {
        co_await future;
    } catch (const DbError &e) {
        s_open = false;
        qCWarning(lcDb).noquote() << "open failed:" << e.what();
        throw;
    }
    if (s_closeCount != closesBefore)
        co_return;
    s_path = path;
    s_open = true;
}

QCoro::Task<> AppDb::close()
{
    ++s_closeCount;
    s_open = false;
    auto promise = std::make_shared<QPromise<void>>();
    QFuture<void> future = promise->future();
    promise->start();
    post([promise] {
        dbThread().closeConnection();
        promise->finish();
    });
    co_await future;
    s_path.clear();
}

QCoro::Task<> AppDb::clearAllTables()
{
    co_await run([](QSqlDatabase &db) {
        SqlUtils::inTransaction(db, [&] {
            for (const QString &table : tableList().split(QStringLiteral(", ")))
                SqlUtils::exec(db, QStringLiteral("DELETE FROM ") + table);
        });
        // Deleted rows leave their bytes in free space of the file and of the journal until overwritten. The
        // tables are empty whether or not this succeeds.
        try {
            SqlUtils::exec(db, QStringLiteral("VACUUM"));
            SqlUtils::exec(db, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        } catch (const std::exception &e) {
            qCWarning(lcDb).noquote() << "could not rebuild the emptied file:" << e.what();
        }
    });
}

quint64 AppDb::issuedCount()
{
    return s_issued.load(std::memory_order_relaxed);
}

void AppDb::setShutdownLimit(std::chrono::milliseconds limit)
{
    dbThread().shutdownLimit = limit;
}

bool AppDb::isLeftRunning()
{
    return dbThread().leftRunning;
}

bool AppDb::isOpen()
{
    return s_open;
}

QString AppDb::path()
{
    return s_path;
}

GroupDao &AppDb::groupDao()
{
    static GroupDao s_dao;
    return s_dao;
}

BookDao &AppDb::bookDao()
{
    static BookDao s_dao;
    return s_dao;
}

VolumeDao &AppDb::volumeDao()
{
    static VolumeDao s_dao;
    return s_dao;
}

ArticleDao &AppDb::articleDao()
{
    static ArticleDao s_dao;
    return s_dao;
}

HistoryDao &AppDb::historyDao()
{
    static HistoryDao s_dao;
    return s_dao;
}

RecycleDao &AppDb::recycleDao()
{
    static RecycleDao s_dao;
    return s_dao;
}

StatDao &AppDb::statDao()
{
    static StatDao s_dao;
    return s_dao;
}

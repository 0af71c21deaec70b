#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <type_traits>

#include <QFuture>
#include <QPromise>
#include <QSqlDatabase>
#include <QString>

#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>

#include "core/database/db_error.h"

class GroupDao;
class BookDao;
class VolumeDao;
class ArticleDao;
class HistoryDao;
class RecycleDao;
class StatDao;

// The program's one database. A thread of its own owns the SQLite connection and runs every operation
// strictly in the order issued, whether or not the issuer waits; so a later read always sees an earlier write.
class AppDb final
{
public:
    static constexpr int schemaVersion = 3;
    static constexpr const char *fileName = "ov_database.db";

    // Opens (or creates, or upgrades) ov_database.db in the application-support folder. Throws DbError with a
    // message for the writer when the file cannot be used; such a file is left exactly as it was.
    static QCoro::Task<> open();
    static QCoro::Task<> open(QString path);
    static QCoro::Task<QString> getDatabasesDir();
    // Empties all seven tables in one transaction; the schema and the version stay. The file is then rebuilt and
    // its journal emptied, so none of the removed text stays on the disk in freed pages.
    static QCoro::Task<> clearAllTables();
    // Closes the connection after every operation issued before; a later open() starts afresh (tests).
    static QCoro::Task<> close();

    // A passive checkpoint runs once the database thread has had no job for this long: commits only append to
    // the log, and the copy into the file waits for a pause.
    static constexpr int idleCheckpointMs = 1000;
    // Tests lengthen the pause (so that no checkpoint falls between their saves) or shorten it.
    static void setIdleCheckpointDelay(int ms);

    // How long the program's end waits for the database thread to finish what was issued before it (5 s unless
    // set); past it the program ends without it, and SQLite's journal keeps the file as last committed.
    static constexpr std::chrono::milliseconds defaultShutdownLimit{5000};
    static void setShutdownLimit(std::chrono::milliseconds limit);
    // True once the program's end stopped waiting for the database thread: a job of it still runs, and the
    // process must end without tearing down what that job uses.
    static bool isLeftRunning();

    static bool isOpen();
    // How many operations have been issued so far, so a test can see how many a read takes.
    static quint64 issuedCount();
    static QString path();

    // Runs job(QSqlDatabase &) on the database thread after everything issued before it, and returns its result
    // (or rethrows its exception) to the awaiting thread.
    template <typename F> static auto run(F job) -> QCoro::Task<std::invoke_result_t<F, QSqlDatabase &>>
    {
        // Deliberately not a coroutine: the job is moved into the queue before anything suspends, so no lambda
        // with captures ever lives in a coroutine frame (GCC 12 mishandles such temporaries).
        using T = std::invoke_result_t<F, QSqlDatabase &>;
        auto promise = std::make_shared<QPromise<T>>();
        QFuture<T> future = promise->future();
        promise->start();
        post([promise, job = std::move(job)]() mutable {
            try {
                QSqlDatabase db = connection();
                if constexpr (std::is_void_v<T>)
                    job(db);
                else
                    promise->addResult(job(db));
            } catch (...) {
                promise->setException(std::current_exception());
            }
            promise->finish();
        });
        return awaitFuture(std::move(future));
    }

    template <typename T> static QCoro::Task<T> awaitFuture(QFuture<T> future)
    {
        if constexpr (std::is_void_v<T>)
            co_await future;
        else
            co_return co_await future;
    }

    static GroupDao &groupDao();
    static BookDao &bookDao();
    static VolumeDao &volumeDao();
    static ArticleDao &articleDao();
    static HistoryDao &historyDao();
    static RecycleDao &recycleDao();
    static StatDao &statDao();

private:
    // Queues a job for the database thread (FIFO).
    static void post(std::function<void()> job);
    // The open connection of the database thread; throws DbError when none is open.
    static QSqlDatabase connection();

    AppDb() = delete;
};

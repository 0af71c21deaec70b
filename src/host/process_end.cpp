/*
 * Registers a clean-up routine that ends the process at once, with the stored status, while pool
 * or database work still runs, and otherwise lets the teardown go on.
 */
#include "process_end.h"

#include <cstdio>

#include <unistd.h>

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QThreadPool>

#include "core/database/app_db.h"

namespace {

Q_LOGGING_CATEGORY(lcEnd, "plumeo.host")

int s_status = 0;

void endWithoutWaiting()
{
    const QThreadPool *pool = QThreadPool::globalInstance();
    const int running = pool ? pool->activeThreadCount() : 0;
    const bool database = AppDb::isLeftRunning();
    if (running == 0 && !database)
        return;
    qCInfo(lcEnd) << "the program ends without waiting for" << running << "jobs of the worker pool"
                  << (database ? "and a database job" : "");
    // _exit() neither flushes stdio buffers nor runs static destructors, so buffered output would
    // be lost without this.
    std::fflush(nullptr);
    ::_exit(s_status);
}

} // namespace

void ProcessEnd::install()
{
    qAddPostRoutine(&endWithoutWaiting);
}

void ProcessEnd::setExitStatus(int status)
{
    s_status = status;
}

/*
 * Sizes Qt's global thread pool to the ideal thread count, but at least two.
 */
#include "core/services/worker_manger_utils.h"

#include <QThread>
#include <QThreadPool>

void WorkerMangerUtils::init()
{
    QThreadPool *pool = QThreadPool::globalInstance();
    if (!pool)
        return;
    pool->setMaxThreadCount(std::max(2, QThread::idealThreadCount()));
}

/*
 * Restarts one single-shot timer at each save of a long text; when it runs out, a pool thread
 * trims the allocator, so a burst of saves costs one trim after the last.
 */
#include "core/utils/memory_utils.h"

#include <malloc.h>

#include <QCoreApplication>
#include <QThreadPool>
#include <QTimer>

namespace {

QTimer *releaseTimer()
{
    static QTimer *s_timer = nullptr;
    if (!s_timer) {
        s_timer = new QTimer(QCoreApplication::instance());
        s_timer->setSingleShot(true);
        s_timer->setInterval(MemoryUtils::pauseMs);
        // Walking the allocator's free lists takes a few milliseconds after a long chapter's saves.
        QObject::connect(s_timer, &QTimer::timeout, s_timer,
            [] { QThreadPool::globalInstance()->start([] { MemoryUtils::releaseFree(); }); });
        // The application owns the timer and deletes it; clearing the pointer keeps a later call
        // from using a dead object.
        QObject::connect(s_timer, &QObject::destroyed, s_timer, [] { s_timer = nullptr; });
    }
    return s_timer;
}

} // namespace

void MemoryUtils::shareArenas()
{
    mallopt(M_ARENA_MAX, arenas);
}

void MemoryUtils::afterSave(qsizetype length)
{
    if (length < longText || !QCoreApplication::instance())
        return;
    releaseTimer()->start();
}

void MemoryUtils::releaseFree()
{
    malloc_trim(0);
}

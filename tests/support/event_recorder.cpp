#include "support/event_recorder.h"

#include <QCoreApplication>

#include "core/database/app_db.h"
#include "support/test_env.h"

EventRecorder::EventRecorder()
{
    EventBusUtils::eventBus().subscribe(&m_context, [this](const Event &event) { m_events << event; });
}

void EventRecorder::settle()
{
    // Work issued without waiting ends before this job (one FIFO); its events are queued by then.
    for (int i = 0; i < 3; ++i) {
        if (AppDb::isOpen())
            await(AppDb::run([](QSqlDatabase &) {}));
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

#pragma once

#include <QCoreApplication>
#include <QSqlDatabase>

#include "core/database/app_db.h"
#include "support/test_env.h"

namespace PageSettle {

// Lets every chain of database steps, rebuilds and deferred deletions started so far run to its end.
inline void settle()
{
    for (int i = 0; i < 12; ++i) {
        if (AppDb::isOpen())
            await(AppDb::run([](QSqlDatabase &) {}));
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

} // namespace PageSettle

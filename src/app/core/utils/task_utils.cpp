/*
 * Keeps a process-wide count of reported failures and the text of the latest one, and logs each as
 * a warning.
 */
#include "core/utils/task_utils.h"

#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcTask, "plumeo.task")

int s_failures = 0;
QString s_lastFailure;

} // namespace

void TaskUtils::reportFailure(const QString &what, const QString &why)
{
    ++s_failures;
    s_lastFailure = what + QStringLiteral(": ") + why;
    // noquote leaves out the quotes and escapes QDebug puts around a QString.
    qCWarning(lcTask).noquote() << s_lastFailure;
}

int TaskUtils::failureCount()
{
    return s_failures;
}

QString TaskUtils::lastFailure()
{
    return s_lastFailure;
}

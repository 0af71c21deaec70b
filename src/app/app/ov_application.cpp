/*
 * Passes each event on to QApplication::notify inside a try block, so that an exception from a
 * handler ends here as a log line and a false result.
 */
#include "app/ov_application.h"

#include <exception>

#include "app/diagnostic_log.h"

OvApplication::OvApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{ }

bool OvApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        DiagnosticLog::reportUncaught(QStringLiteral("event handler"), QString::fromUtf8(e.what()));
    } catch (...) {
        DiagnosticLog::reportUncaught(QStringLiteral("event handler"), QStringLiteral("unknown exception"));
    }
    return false;
}

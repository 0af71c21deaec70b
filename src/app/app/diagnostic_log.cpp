/*
 * Collects Qt messages, uncaught errors and direct writes as time-stamped lines in one file. Every
 * route ends in write, which holds the mutex while appendLocked checks the size, rotates and
 * appends. Until install has set the path, lines are dropped without an error.
 */
#include "app/diagnostic_log.h"

#include <cstdlib>
#include <exception>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

#include "core/utils/path_utils.h"

namespace {

QMutex s_mutex;
QtMessageHandler s_previous = nullptr;
bool s_installed = false;
// Set once by install() on the GUI thread, read under the mutex.
QString s_path;

// The caller holds s_mutex, which is not recursive, so nothing in here may go back through write.
void appendLocked(const QString &line)
{
    if (s_path.isEmpty())
        return;
    const QString &path = s_path;
    QDir().mkpath(QFileInfo(path).absolutePath());
    // A missing file has size 0 and is not rotated. The test comes before the append, so the last
    // line may carry a file past the limit.
    if (QFileInfo(path).size() > DiagnosticLog::maxFileBytes) {
        // QFile::rename does not overwrite an existing file, so the older log has to go first; one
        // old file is kept.
        QFile::remove(path + QStringLiteral(".1"));
        QFile::rename(path, path + QStringLiteral(".1"));
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return;
    const QString stamped = QDateTime::currentDateTime().toString(Qt::ISODateWithMs) + QLatin1Char(' ') + line;
    file.write(stamped.toUtf8());
    file.write("\n");
}

bool isOurs(const char *category)
{
    return category && qstrncmp(category, "plumeo", 6) == 0;
}

void handleMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const bool keep = type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg
        || (type == QtInfoMsg && isOurs(context.category));
    if (keep) {
        // Indexed by the value of QtMsgType, where info is 4 and comes after fatal.
        static const char *const names[] = {"debug", "warning", "critical", "fatal", "info"};
        const int index = int(type) >= 0 && int(type) <= 4 ? int(type) : 0;
        QString line = QString::fromLatin1(names[index]);
        if (context.category && qstrcmp(context.category, "default") != 0)
            line += QLatin1Char(' ') + QString::fromLatin1(context.category);
        DiagnosticLog::write(line + QStringLiteral(": ") + message);
    }
    // Runs for the messages not kept as well, so the console still shows everything.
    if (s_previous)
        s_previous(type, context, message);
}

[[noreturn]] void onTerminate()
{
    QString what = QStringLiteral("terminate without an active exception");
    if (const std::exception_ptr current = std::current_exception()) {
        try {
            // Rethrowing is how the handler gets at the exception's type and text.
            std::rethrow_exception(current);
        } catch (const std::exception &e) {
            what = QString::fromUtf8(e.what());
        } catch (...) {
            what = QStringLiteral("unknown exception");
        }
    }
    DiagnosticLog::reportUncaught(QStringLiteral("main thread"), what);
    std::abort();
}

} // namespace

void DiagnosticLog::install()
{
    {
        const QMutexLocker lock(&s_mutex);
        s_path = filePath();
    }
    // A second qInstallMessageHandler would return handleMessage itself as the previous handler,
    // and it would then call itself without end.
    if (s_installed)
        return;
    s_installed = true;
    s_previous = qInstallMessageHandler(handleMessage);
    std::set_terminate(onTerminate);
}

QString DiagnosticLog::filePath()
{
    return QDir(PathUtils::appDir()).filePath(QStringLiteral("logs/plumeo.log"));
}

void DiagnosticLog::write(const QString &line)
{
    const QMutexLocker lock(&s_mutex);
    appendLocked(line);
}

void DiagnosticLog::reportUncaught(const QString &where, const QString &what)
{
    write(QStringLiteral("uncaught error in %1: %2").arg(where, what));
}

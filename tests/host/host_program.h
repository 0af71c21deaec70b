#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

// The real program started from a test as a writer starts it, in the test's folders (or the environment given).
class HostProgram final
{
public:
    static void start(
        QProcess &program, const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment());
    // Ends it at once (SIGKILL) where it still runs.
    static void kill(QProcess &program);
    // The schema version of the database file, or -1 while it cannot be read yet: 3 once a start has reached the
    // window and made its database.
    static int storedVersion(const QString &path);

private:
    HostProgram() = delete;
};

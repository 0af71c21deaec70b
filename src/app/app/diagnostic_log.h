#pragma once

#include <QString>

// The program's local diagnostic log: uncaught errors, failures of work nobody waited for, warnings and the
// information lines of the program's own categories. Nothing is sent anywhere. The file is "logs/plumeo.log" in
// the application-support folder; past 1 MiB it moves to "plumeo.log.1" and a new one starts. Any thread.
class DiagnosticLog final
{
public:
    static constexpr qint64 maxFileBytes = 1 << 20;

    // Routes Qt's messages here (still passing them on to the console) and catches std::terminate. Reads the
    // folder from PathUtils, so it comes after PathUtils::init; calling it again follows a changed folder.
    static void install();
    static QString filePath();

    // Appends one line with the time in front.
    static void write(const QString &line);
    // An error that reached the top of a guarded zone, an event handler or a thread.
    static void reportUncaught(const QString &where, const QString &what);

private:
    DiagnosticLog() = delete;
};

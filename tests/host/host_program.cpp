/*
 * Starts and kills the real program for the tests, and reads the schema version from its database
 * over a connection of its own.
 */
#include "host_program.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>

void HostProgram::start(QProcess &program, const QProcessEnvironment &environment)
{
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(PLUMEO_BINARY), {});
}

void HostProgram::kill(QProcess &program)
{
    if (program.state() == QProcess::NotRunning)
        return;
    program.kill();
    program.waitForFinished(10000);
}

int HostProgram::storedVersion(const QString &path)
{
    int version = -1;
    if (QFile::exists(path)) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("peek"));
        db.setDatabaseName(path);
        // Read-only, so that a look cannot change the program's database.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(QStringLiteral("PRAGMA user_version")) && q.next())
                version = q.value(0).toInt();
        }
        // Qt wants no query or handle left on a connection when it is removed: q went with its
        // block, and db is emptied here.
        db = QSqlDatabase();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("peek"));
    return version;
}

#include <QDir>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

#include "support/test_env.h"

namespace {

// The schema version of the file, or -1 while it cannot be read yet.
int storedVersion(const QString &path)
{
    int version = -1;
    if (QFile::exists(path)) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("peek"));
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(QStringLiteral("PRAGMA user_version")) && q.next())
                version = q.value(0).toInt();
        }
        db = QSqlDatabase();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("peek"));
    return version;
}

} // namespace

// Starts the real program the way a writer does, with fresh folders, and looks at what it left on disk.
class TestHostStart : public QObject
{
    Q_OBJECT

private slots:
    void firstStartCreatesDatabase();
};

void TestHostStart::firstStartCreatesDatabase()
{
    TestEnv env;
    const QString dbPath = QDir(env.dataHome()).filePath(QStringLiteral("com.zqp.plumeonotes/ov_database.db"));

    QProcess program;
    program.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    program.start(QStringLiteral(PLUMEO_BINARY), {});
    QVERIFY(program.waitForStarted());
    QTRY_COMPARE_WITH_TIMEOUT(storedVersion(dbPath), 3, 20000);
    program.terminate();
    QVERIFY(program.waitForFinished(10000));

    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
        db.setDatabaseName(dbPath);
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral("PRAGMA user_version")) && q.next());
        QCOMPARE(q.value(0).toInt(), 3);
        QVERIFY(q.exec(QStringLiteral("SELECT COUNT(0) FROM sqlite_master WHERE type = 'table' AND name LIKE 'tb_%'"))
                && q.next());
        QCOMPARE(q.value(0).toInt(), 7);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("check"));
}

QTEST_GUILESS_MAIN(TestHostStart)
#include "test_host_start.moc"

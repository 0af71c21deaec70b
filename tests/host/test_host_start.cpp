/*
 * Runs the built program as a separate process on fresh folders and judges it from outside, by its
 * database, its log, its exit status and the holder of the data folder's lock. init() makes the
 * folders, startProgram() launches m_program on them, and cleanup() ends it. The process works at
 * its own pace, so tests poll for a sign of progress, usually the stored database version reaching
 * 3, before they go on.
 */
#include "test_host_start.h"

#include <csignal>

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

#include "core/http/urls.h"
#include "core/setting/setting_utils.h"
#include "core/setting/sp_utils.h"
#include "core/utils/time_utils.h"
#include "host_program.h"
#include "instance_lock.h"
#include "support/app_server.h"
#include "support/test_server.h"

void TestHostStart::init()
{
    m_env = std::make_unique<TestEnv>();
}

void TestHostStart::cleanup()
{
    // The program must have ended before its folders are dropped, also when a test failed halfway.
    stopProgram();
    m_env.reset();
}

void TestHostStart::startProgram()
{
    // Taken at each start, so the child gets the variables as they stand after init().
    m_program.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    m_program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_program.start(QStringLiteral(PLUMEO_BINARY), {});
    QVERIFY(m_program.waitForStarted());
}

void TestHostStart::stopProgram()
{
    // A test may stop the program itself; the call from cleanup() then does nothing.
    if (m_program.state() == QProcess::NotRunning)
        return;
    // Asks first, with SIGTERM, so the program can quit by itself; it is killed only if it is
    // still there after 10 seconds.
    m_program.terminate();
    if (!m_program.waitForFinished(10000)) {
        m_program.kill();
        m_program.waitForFinished(5000);
    }
}

QString TestHostStart::dbPath() const
{
    return QDir(m_env->appDataDir()).filePath(QStringLiteral("ov_database.db"));
}

QString TestHostStart::logText() const
{
    QFile file(QDir(m_env->appDataDir()).filePath(QStringLiteral("logs/plumeo.log")));
    // No log yet reads as empty text, so callers can poll before the program has written one.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void TestHostStart::firstStartCreatesDatabaseAndWaitsForConsent()
{
    // Spelled out from the data home instead of taken from dbPath(), so the folder's name is
    // checked too.
    const QString dbPath = QDir(m_env->dataHome()).filePath(QStringLiteral("com.zqp.plumeonotes/ov_database.db"));
    startProgram();
    QTRY_COMPARE_WITH_TIMEOUT(HostProgram::storedVersion(dbPath), 3, 20000);
    // The consent dialog waits: the steps after it (the version read into the log) have not run.
    QTest::qWait(500);
    QVERIFY2(!logText().contains(QStringLiteral("info:com.zqp.plumeonotes")), qPrintable(logText()));
    QCOMPARE(m_program.state(), QProcess::Running);
    stopProgram();

    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
        db.setDatabaseName(dbPath);
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral("SELECT COUNT(0) FROM sqlite_master WHERE type = 'table' AND name LIKE 'tb_%'"))
            && q.next());
        QCOMPARE(q.value(0).toInt(), 7);
    }
    // Qt wants the connection's database and query objects gone before it is removed; the block
    // above ends them.
    QSqlDatabase::removeDatabase(QStringLiteral("check"));
}

void TestHostStart::startWithConsentGivenGoesOn()
{
    // The main window's start-up work talks to a server and a time server on loopback only.
    TestServer server;
    AppServer app(server);
    // The program is another process: what is set here reaches it through the stored settings, so
    // it must be written before the start.
    await(Urls::setServerBase(server.baseUrl()));
    await(SpUtils::putString(QString::fromLatin1(TimeUtils::ntpServerKey), QStringLiteral("127.0.0.1")));
    await(SettingUtils::isAgreeAgreement().setValue(true));
    startProgram();
    // The line whose absence shows the waiting consent in the first test; with the consent given
    // it has to appear.
    QTRY_VERIFY_WITH_TIMEOUT(logText().contains(QStringLiteral("info:com.zqp.plumeonotes " PLUMEO_VERSION)), 20000);
    QCOMPARE(m_program.state(), QProcess::Running);
    QTRY_VERIFY_WITH_TIMEOUT(server.countTo(AppServer::path(QStringLiteral("config/get"))) == 1, 20000);
    // Neither the web engine nor a software renderer is loaded while no web sign-in is open.
    QFile maps(QStringLiteral("/proc/%1/maps").arg(m_program.processId()));
    // The maps file names the files mapped into the process, so a loaded library shows by its
    // name. It is read after the server was asked, when the start is well under way.
    QVERIFY(maps.open(QIODevice::ReadOnly));
    const QByteArray mapped = maps.readAll();
    for (const char *library : {"libQt6WebEngineCore", "libQt6Quick", "libLLVM"})
        QVERIFY2(!mapped.contains(library), library);
}

void TestHostStart::oneCopyPerDataFolder()
{
    startProgram();
    // The first copy must be up before the second starts, or the two would race for the folder.
    QTRY_COMPARE_WITH_TIMEOUT(HostProgram::storedVersion(dbPath()), 3, 20000);

    QProcess second;
    HostProgram::start(second);
    QVERIFY(second.waitForFinished(20000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(logText().contains(QStringLiteral("a second start on this data folder")), 10000);
    QCOMPARE(m_program.state(), QProcess::Running);
    QCOMPARE(InstanceLock::holderOf(m_env->appDataDir()), m_program.processId());

    // A copy on another data folder runs beside it.
    const QString otherData = QDir(m_env->root()).filePath(QStringLiteral("other-data"));
    QVERIFY(QDir().mkpath(otherData));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Only the data folder differs, so it alone decides that this copy may stay.
    environment.insert(QStringLiteral("XDG_DATA_HOME"), otherData);
    QProcess other;
    HostProgram::start(other, environment);
    QTRY_COMPARE_WITH_TIMEOUT(
        HostProgram::storedVersion(QDir(otherData).filePath(QStringLiteral("com.zqp.plumeonotes/ov_database.db"))), 3,
        20000);
    QCOMPARE(other.state(), QProcess::Running);
    QCOMPARE(m_program.state(), QProcess::Running);
    // cleanup() knows only m_program, so this copy is ended here.
    HostProgram::kill(other);
}

void TestHostStart::killedCopyDoesNotBlockTheNextStart()
{
    startProgram();
    QTRY_COMPARE_WITH_TIMEOUT(HostProgram::storedVersion(dbPath()), 3, 20000);
    // Makes sure that the lock was held before the kill; otherwise finding it free afterwards
    // would prove nothing.
    QTRY_COMPARE_WITH_TIMEOUT(InstanceLock::holderOf(m_env->appDataDir()), m_program.processId(), 10000);
    m_program.kill();
    QVERIFY(m_program.waitForFinished(10000));
    // The system dropped its lock with it.
    QCOMPARE(InstanceLock::holderOf(m_env->appDataDir()), 0);

    startProgram();
    QTRY_COMPARE_WITH_TIMEOUT(InstanceLock::holderOf(m_env->appDataDir()), m_program.processId(), 20000);
    // It is the holder now: a later start comes to it.
    QProcess second;
    HostProgram::start(second);
    QVERIFY(second.waitForFinished(20000));
    QCOMPARE(second.exitCode(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(logText().contains(QStringLiteral("a second start on this data folder")), 10000);
    QCOMPARE(m_program.state(), QProcess::Running);
}

void TestHostStart::endingSignalsQuitTheProgram_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGHUP") << int(SIGHUP);
    QTest::newRow("SIGINT") << int(SIGINT);
}

void TestHostStart::endingSignalsQuitTheProgram()
{
    QFETCH(int, signal);
    // No consent is stored, so the signal has to end a program whose consent dialog is still
    // unanswered.
    startProgram();
    QTRY_COMPARE_WITH_TIMEOUT(HostProgram::storedVersion(dbPath()), 3, 20000);
    QCOMPARE(::kill(pid_t(m_program.processId()), signal), 0);
    QVERIFY(m_program.waitForFinished(30000));
    // A process ended by the signal's default action would be reported as CrashExit; NormalExit
    // with code 0 shows that it quit by itself.
    QCOMPARE(m_program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_program.exitCode(), 0);
    QVERIFY2(logText().contains(QStringLiteral("quitting without asking")), qPrintable(logText()));
}

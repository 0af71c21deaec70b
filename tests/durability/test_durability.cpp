#include "test_durability.h"

#include <csignal>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include "core/helper/article_helper.h"
#include "core/helper/article_rescue.h"
#include "core/http/urls.h"
#include "core/setting/sp_utils.h"
#include "core/utils/time_utils.h"
#include "support/app_server.h"
#include "support/loop_disk.h"
#include "support/test_env.h"
#include "support/test_server.h"

namespace {

const QString typed = QStringLiteral("abc第一段，她说：“好。”xyz");

QString dbPath(const TestEnv &env)
{
    return QDir(env.appDataDir()).filePath(QStringLiteral("ov_database.db"));
}

// Reads the file as another program would: its own connection, opened for each look.
struct OutsideReader
{
    explicit OutsideReader(const QString &path)
        : name(QStringLiteral("outside_reader"))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=1000"));
    }
    ~OutsideReader() { QSqlDatabase::removeDatabase(name); }

    QString text(const QString &id) const
    {
        QSqlDatabase db = QSqlDatabase::database(name);
        if (!db.isOpen() && !db.open())
            return QString();
        QSqlQuery query(db);
        query.prepare(QStringLiteral("SELECT text FROM tb_article WHERE id = ?"));
        query.addBindValue(id);
        const QString result = query.exec() && query.next() ? query.value(0).toString() : QString();
        db.close();
        return result;
    }

    QString integrity() const
    {
        QSqlDatabase db = QSqlDatabase::database(name);
        if (!db.isOpen() && !db.open())
            return db.lastError().text();
        QSqlQuery query(db);
        const QString result = query.exec(QStringLiteral("PRAGMA integrity_check")) && query.next()
            ? query.value(0).toString()
            : query.lastError().text();
        db.close();
        return result;
    }

    QString name;
};

void startChild(QProcess &process, const QStringList &arguments,
    const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setReadChannel(QProcess::StandardOutput);
    process.start(QCoreApplication::applicationFilePath(), QStringList{QStringLiteral("--child")} + arguments);
}

// The child's next line of output that starts with one of the prefixes; "" when it ended or said nothing such in
// a minute. The events of this process go on meanwhile (its server answers).
QString awaitLine(QProcess &process, const QStringList &prefixes)
{
    QString found;
    QTest::qWaitFor(
        [&] {
            while (process.canReadLine()) {
                const QString line = QString::fromUtf8(process.readLine()).trimmed();
                for (const QString &prefix : prefixes) {
                    if (line.startsWith(prefix)) {
                        found = line;
                        return true;
                    }
                }
            }
            return process.state() == QProcess::NotRunning && !process.canReadLine();
        },
        60000);
    return found;
}

// Whether the child has ended, or ends within the time; it may have ended while this process went on with its
// events (awaitLine), when waitForFinished alone says false.
bool hasEnded(QProcess &process, int ms)
{
    return process.state() == QProcess::NotRunning || process.waitForFinished(ms);
}

// The program's servers, for the children that keep their preferences in the folder: ours, on loopback.
struct LoopbackServers
{
    explicit LoopbackServers(const QString &appData)
    {
        SpUtils::init(QDir(appData).filePath(QStringLiteral("preferences.json")));
        await(Urls::setServerBase(server.baseUrl()));
        await(SpUtils::putString(QString::fromLatin1(TimeUtils::ntpServerKey), QStringLiteral("127.0.0.1")));
    }

    TestServer server;
    AppServer app{server};
};

// The text files in each folder.
QList<QStringList> filesIn(const QStringList &folders)
{
    QList<QStringList> files;
    for (const QString &folder : folders) {
        QStringList paths;
        for (const QFileInfo &file : QDir(folder).entryInfoList({QStringLiteral("*.txt")}, QDir::Files))
            paths << file.absoluteFilePath();
        files << paths;
    }
    return files;
}

QString contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

void TestDurability::init()
{
    m_env = std::make_unique<TestEnv>();
}

void TestDurability::cleanup()
{
    m_env.reset();
}

void TestDurability::typedTextSurvivesAKill()
{
    // The writer's calls go to our server on loopback; this test waits in blocking loops, so they may go unanswered.
    const LoopbackServers servers(m_env->appDataDir());
    QProcess writer;
    startChild(writer, {QStringLiteral("type"), typed});
    QVERIFY(writer.waitForStarted(10000));
    QString id;
    QDeadlineTimer deadline(30000);
    while (id.isEmpty() && !deadline.hasExpired() && writer.state() == QProcess::Running) {
        writer.waitForReadyRead(200);
        while (writer.canReadLine()) {
            const QString line = QString::fromUtf8(writer.readLine()).trimmed();
            if (line.startsWith(QLatin1String("chapter ")))
                id = line.mid(8);
        }
    }
    QVERIFY2(!id.isEmpty(), "the program never reported the chapter it typed into");

    // A new chapter starts with its paragraph indent; the typing goes after it.
    const QString expected = ArticleHelper::newArticleText + typed;
    // From outside, until the typed text is in the file.
    {
        OutsideReader reader(dbPath(*m_env));
        QDeadlineTimer stored(10000);
        QString text;
        while ((text = reader.text(id)) != expected && !stored.hasExpired())
            QTest::qSleep(20);
        QVERIFY2(text == expected, qPrintable(QStringLiteral("%1 holds \"%2\"").arg(dbPath(*m_env), text)));
    }
    writer.kill(); // SIGKILL: no clean-up of any kind runs
    QVERIFY(writer.waitForFinished(10000));
    QCOMPARE(writer.exitStatus(), QProcess::CrashExit);

    QProcess reader;
    startChild(reader, {QStringLiteral("verify"), id, expected});
    QVERIFY(reader.waitForFinished(60000));
    const QString output = QString::fromUtf8(reader.readAllStandardOutput());
    QVERIFY2(reader.exitStatus() == QProcess::NormalExit && reader.exitCode() == 0, qPrintable(output));

    OutsideReader after(dbPath(*m_env));
    QCOMPARE(after.integrity(), QStringLiteral("ok"));
    QCOMPARE(after.text(id), expected);
}

void TestDurability::signalQuitStoresOrRescuesTheKeptText_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("room");
    // Where the text ends up: the database (-1), or the rescue folder of that place (data, home).
    QTest::addColumn<int>("place");
    QTest::newRow("database full, room again") << QStringLiteral("full") << true << -1;
    QTest::newRow("database still full") << QStringLiteral("full") << false << 0;
    QTest::newRow("disk of the data folder full") << QStringLiteral("disk") << false << 1;
    QTest::newRow("a database job that never ends") << QStringLiteral("stick") << false << 0;
}

void TestDurability::signalQuitStoresOrRescuesTheKeptText()
{
    QFETCH(QString, fault);
    QFETCH(bool, room);
    QFETCH(int, place);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString home = QDir(m_env->root()).filePath(QStringLiteral("home"));
    QVERIFY(QDir().mkpath(home));
    environment.insert(QStringLiteral("HOME"), home);
    std::unique_ptr<LoopDisk> disk;
    if (fault == QLatin1String("disk")) {
        disk = std::make_unique<LoopDisk>(16);
        if (!disk->isMounted())
            QSKIP(qPrintable(disk->skipReason()));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), disk->mountPoint());
    }
    const QString appData
        = QDir(environment.value(QStringLiteral("XDG_DATA_HOME"))).filePath(QStringLiteral("com.zqp.plumeonotes"));
    const QStringList folders{QDir(appData).filePath(ArticleRescue::folderName),
        QDir(home).filePath(ArticleRescue::folderName),
        QDir(environment.value(QStringLiteral("TMPDIR")))
            .filePath(QStringLiteral("com.zqp.plumeonotes/") + ArticleRescue::folderName)};

    const LoopbackServers servers(appData);
    QProcess writer;
    startChild(writer, {QStringLiteral("keep"), QStringLiteral("abc")}, environment);
    const QString chapterLine = awaitLine(writer, {QStringLiteral("chapter ")});
    QVERIFY2(!chapterLine.isEmpty(), writer.readAllStandardError().constData());
    const QString id = chapterLine.mid(8);
    const QString stored = ArticleHelper::newArticleText + QStringLiteral("abc");
    const QString dbFile = QDir(appData).filePath(QStringLiteral("ov_database.db"));
    {
        OutsideReader reader(dbFile);
        QTRY_COMPARE_WITH_TIMEOUT(reader.text(id), stored, 20000);
    }

    // The fault, then more typing that the database does not take.
    if (fault == QLatin1String("disk")) {
        QVERIFY(disk->leaveFree(0));
    } else {
        writer.write(fault.toUtf8() + '\n');
        QCOMPARE(awaitLine(writer, {QStringLiteral("full"), QStringLiteral("stuck"), QStringLiteral("no")}),
            fault == QLatin1String("full") ? QStringLiteral("full") : QStringLiteral("stuck"));
    }
    // More than the pages of a full database have room for.
    const QString more = QStringLiteral("第二段").repeated(1000);
    if (fault == QLatin1String("stick")) {
        writer.write("type xyz\n");
        QCOMPARE(awaitLine(writer, {QStringLiteral("queued"), QStringLiteral("idle")}), QStringLiteral("queued"));
    } else {
        writer.write("commit " + more.toUtf8() + '\n');
        QCOMPARE(awaitLine(writer, {QStringLiteral("kept")}), QStringLiteral("kept"));
    }
    const QString typed = stored + (fault == QLatin1String("stick") ? QStringLiteral("xyz") : more);

    if (room) {
        writer.write("room\n");
    } else {
        // A logout sends more than one: the second changes nothing, whenever it comes.
        QCOMPARE(::kill(pid_t(writer.processId()), SIGTERM), 0);
        QCOMPARE(::kill(pid_t(writer.processId()), SIGHUP), 0);
    }
    QVERIFY2(hasEnded(writer, 60000), "the program did not end after SIGTERM");
    const QString errors = QString::fromUtf8(writer.readAllStandardError());
    QVERIFY2(writer.exitStatus() == QProcess::NormalExit && writer.exitCode() == 0,
        qPrintable(QStringLiteral("%1 %2\n").arg(writer.exitStatus()).arg(writer.exitCode()) + errors.right(3000)));

    const QList<QStringList> rescued = filesIn(folders);
    {
        OutsideReader reader(dbFile);
        QCOMPARE(reader.text(id), place < 0 ? typed : stored);
    }
    for (int i = 0; i < folders.size(); ++i)
        QCOMPARE(rescued.at(i).size(), i == place ? 1 : 0);
    if (place < 0) {
        // The preference that could not be written went out with the quit too.
        QVERIFY(contentOf(QDir(appData).filePath(QStringLiteral("preferences.json"))).contains(u"durability"));
        return;
    }
    const QString file = rescued.at(place).constFirst();
    QCOMPARE(contentOf(file), typed);
    if (fault == QLatin1String("full"))
        QVERIFY2(QFileInfo(file).fileName().startsWith(QStringLiteral("第一章 ")), qPrintable(file));
    QVERIFY2(errors.contains(QStringLiteral("went to ") + file), qPrintable(errors));

    // The next start names the file before anything else.
    QProcess next;
    const QString picture = QDir(TestEnv::outputDir(QStringLiteral("durability")))
                                .filePath(QStringLiteral("rescue-notice-%1.png").arg(fault));
    startChild(next, {QStringLiteral("notice"), picture}, environment);
    const QString message = awaitLine(next, {QStringLiteral("message "), QStringLiteral("none")});
    QVERIFY2(message.startsWith(QStringLiteral("message ") + ArticleRescue::noticeTitle + QLatin1Char('|')),
        qPrintable(message));
    QVERIFY2(message.contains(file), qPrintable(message));
    QVERIFY(hasEnded(next, 60000));
}

void TestDurability::quitDoesNotWaitForAPictureBeingDecoded()
{
    // Sixty thousand wide, translucent, overlapping strokes: minutes of drawing for a picture of a few megabytes.
    QByteArray svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="400" height="600">)";
    // A move and a curve: "M x,y C x,y x,y x,y".
    const char *const after[] = {",", " C", ",", " ", ",", " ", ",", ""};
    for (int i = 0; i < 60000; ++i) {
        QByteArray path = "<path d=\"M";
        for (int k = 1; k <= 8; ++k)
            path += QByteArray::number((i * k * 37 + k * 101) % 600) + after[k - 1];
        svg += path + R"( S0,300 200,0Z" fill="#36c" fill-opacity="0.05" stroke="#000" stroke-opacity="0.1" )";
        svg += R"(stroke-width="9"/>)";
    }
    svg += "</svg>";
    const QString picture = QDir(m_env->root()).filePath(QStringLiteral("cover.svg"));
    {
        QFile file(picture);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(svg);
    }

    const LoopbackServers servers(m_env->appDataDir());
    QProcess program;
    startChild(program, {QStringLiteral("cover"), picture});
    QCOMPARE(awaitLine(program, {QStringLiteral("decoding")}), QStringLiteral("decoding"));
    const bool ended = hasEnded(program, 30000);
    if (!ended) {
        program.kill();
        program.waitForFinished();
    }
    QVERIFY2(ended, "the process stayed for the picture after its window was closed");
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
}

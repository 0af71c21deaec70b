#include "test_durability.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include "core/helper/article_helper.h"
#include "support/test_env.h"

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

void startChild(QProcess &process, const QStringList &arguments)
{
    process.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setReadChannel(QProcess::StandardOutput);
    process.start(QCoreApplication::applicationFilePath(), QStringList{QStringLiteral("--child")} + arguments);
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

/*
 * Checks a key-value preference store both through its getters and through the JSON file it
 * writes. Values go in with the put calls, the store is reopened, and the answers are compared
 * with what was put or with the default passed to the getter. Tests that need a particular file
 * write it by hand and then reopen, since the store has to load it again. The failure test breaks
 * the store's path on purpose, repairs it and waits for the store to save by itself. Every test
 * function and data row runs in its own TestEnv, so no file is carried over.
 */
#include "test_sp_utils.h"

#include <limits>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include "core/setting/sp_error.h"
#include "pref_file.h"
#include "support/recording_ui_bridge.h"
#include "support/tmpfs_mount.h"

QString unwritablePath(const QString &root)
{
    const QString blocker = QDir(root).filePath(QStringLiteral("blocker"));
    QFile file(blocker);
    if (file.open(QIODevice::WriteOnly))
        file.write("x");
    return blocker + QStringLiteral("/preferences.json");
}

void TestSpUtils::init()
{
    m_env = std::make_unique<TestEnv>();
}

void TestSpUtils::cleanup()
{
    // Done here and not at the end of each test, because a failing QCOMPARE or QVERIFY returns
    // from the test function at once while cleanup still runs.
    m_env.reset();
}

void TestSpUtils::valuesKeepTheirKindAcrossRestart()
{
    QCOMPARE(SpUtils::filePath(), QDir(m_env->appDataDir()).filePath(QStringLiteral("preferences.json")));
    QVERIFY(!QFile::exists(SpUtils::filePath()));

    const qint64 big = std::numeric_limits<qint64>::max(); // beyond what a JSON number keeps exactly
    // Quotes, a line break and a backslash all need escaping in JSON, and the Chinese text needs
    // its encoding kept.
    const QString text = QStringLiteral("他说：\"好\"\n第二行\\");
    const QString idKey = QStringLiteral("spQuickWords_0f3a9c1e2b7d4e5f8a6b1c2d3e4f5a6b");
    await(SpUtils::putInt(QStringLiteral("i"), big));
    await(SpUtils::putInt(QStringLiteral("neg"), -1));
    await(SpUtils::putDouble(QStringLiteral("d"), 0.1));
    await(SpUtils::putBool(QStringLiteral("b"), true));
    await(SpUtils::putString(idKey, text));
    // A stored empty string must be told apart from a missing key: "empty" reads back as empty
    // even though the getter is given "def", while "missing" does answer "def".
    await(SpUtils::putString(QStringLiteral("empty"), QString()));

    reopen();
    QCOMPARE(SpUtils::getInt(QStringLiteral("i"), 0), big);
    QCOMPARE(SpUtils::getInt(QStringLiteral("neg"), 0), qint64(-1));
    QCOMPARE(SpUtils::getDouble(QStringLiteral("d"), 0), 0.1);
    QCOMPARE(SpUtils::getBool(QStringLiteral("b"), false), true);
    QCOMPARE(SpUtils::getString(idKey, QString()), text);
    QCOMPARE(SpUtils::getString(QStringLiteral("empty"), QStringLiteral("def")), QString());
    QCOMPARE(SpUtils::getString(QStringLiteral("missing"), QStringLiteral("def")), QStringLiteral("def"));

    // Integers are stored as text, because a JSON number read as a double is exact only up to 2^53
    // and the largest qint64 would be rounded. Doubles and bools are stored as plain JSON values.
    const QJsonObject expected{
        {QStringLiteral("i"), entry("int", QStringLiteral("9223372036854775807"))},
        {QStringLiteral("neg"), entry("int", QStringLiteral("-1"))},
        {QStringLiteral("d"), entry("double", 0.1)},
        {QStringLiteral("b"), entry("bool", true)},
        {idKey, entry("string", text)},
        {QStringLiteral("empty"), entry("string", QString())},
    };
    QCOMPARE(prefFile(), expected);
}

// Each row is one entry stored under the key "k", which the test then reads as an int. None of
// them may be converted to 12 or 1.
void TestSpUtils::otherKindReadsAsDefault_data()
{
    QTest::addColumn<QString>("storedType");
    QTest::addColumn<QJsonValue>("stored");

    QTest::newRow("text under an int key") << "string" << QJsonValue(QStringLiteral("12"));
    QTest::newRow("double under an int key") << "double" << QJsonValue(12.0);
    QTest::newRow("bool under an int key") << "bool" << QJsonValue(true);
    // The text has to be a number as a whole; reading only its leading digits would give 12 in
    // place of the default.
    QTest::newRow("int text that is not a number") << "int" << QJsonValue(QStringLiteral("12abc"));
    // The tag is right but the value is not text, the only form in which ints are written.
    QTest::newRow("int as a bare number") << "int" << QJsonValue(12);
    // An empty type makes the test leave out the "t" member altogether.
    QTest::newRow("no kind tag") << "" << QJsonValue(12);
}

void TestSpUtils::otherKindReadsAsDefault()
{
    QFETCH(QString, storedType);
    QFETCH(QJsonValue, stored);

    // Nothing has been put yet in this test, so the folder is made here before the file is opened
    // by hand.
    QDir().mkpath(m_env->appDataDir());
    QFile file(SpUtils::filePath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    QJsonObject e{{QStringLiteral("v"), stored}};
    if (!storedType.isEmpty())
        e.insert(QStringLiteral("t"), storedType);
    file.write(QJsonDocument(QJsonObject{{QStringLiteral("k"), e}}).toJson());
    // Closing flushes the content to disk; reopening the store before that could load an
    // incomplete file.
    file.close();
    reopen();

    QCOMPARE(SpUtils::getInt(QStringLiteral("k"), 7), qint64(7));
    // Only the kind that was written answers.
    if (storedType == u"string")
        QCOMPARE(SpUtils::getString(QStringLiteral("k"), QString()), QStringLiteral("12"));
    else
        QCOMPARE(SpUtils::getString(QStringLiteral("k"), QStringLiteral("def")), QStringLiteral("def"));
    // The row that really holds a double is left out, since it would rightly answer 12.0 and not
    // 1.5. The bool check below skips its own row for the same reason.
    if (storedType != u"double")
        QCOMPARE(SpUtils::getDouble(QStringLiteral("k"), 1.5), 1.5);
    if (storedType != u"bool")
        QCOMPARE(SpUtils::getBool(QStringLiteral("k"), false), false);
}

void TestSpUtils::removeAndRewriteChangeTheFile()
{
    await(SpUtils::remove(QStringLiteral("never")));
    QVERIFY2(!QFile::exists(SpUtils::filePath()), "removing a missing key writes nothing");

    await(SpUtils::putInt(QStringLiteral("a"), 1));
    // Putting another kind under the same key replaces the whole entry, tag included. That is why
    // getInt on "a" later falls back to 5 while the file holds only the text.
    await(SpUtils::putString(QStringLiteral("a"), QStringLiteral("now text")));
    await(SpUtils::putBool(QStringLiteral("b"), false));
    await(SpUtils::remove(QStringLiteral("b")));
    // The key is already gone, so this second call must pass quietly and leave the rest of the
    // file as it is.
    await(SpUtils::remove(QStringLiteral("b")));
    QCOMPARE(prefFile(), (QJsonObject{{QStringLiteral("a"), entry("string", QStringLiteral("now text"))}}));
    QCOMPARE(SpUtils::getInt(QStringLiteral("a"), 5), qint64(5));
    QCOMPARE(SpUtils::getBool(QStringLiteral("b"), true), true);

    // No temporary file is left beside the store.
    const QStringList names = QFileInfo(SpUtils::filePath()).dir().entryList(QDir::Files);
    QCOMPARE(names, QStringList{QStringLiteral("preferences.json")});
}

void TestSpUtils::damagedFileIsSetAside_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("cut short") << QByteArray(R"({"a": {"t": "int", "v": "1"}, "b": {)");
    QTest::newRow("not an object") << QByteArray(R"([1, 2, 3])");
    QTest::newRow("empty") << QByteArray();
    // The length is passed because the content starts with a zero byte, at which a plain C string
    // would end. The 12 covers the eleven written bytes and the literal's closing zero.
    QTest::newRow("binary") << QByteArray("\x00\xff\xfe garbage", 12);
}

void TestSpUtils::damagedFileIsSetAside()
{
    QFETCH(QByteArray, content);

    QDir().mkpath(m_env->appDataDir());
    const QString path = SpUtils::filePath();
    {
        // The inner block closes the file before the store is reopened.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    reopen();
    QCOMPARE(SpUtils::getInt(QStringLiteral("a"), 9), qint64(9));
    // The damaged file is renamed, not copied, so its old path is free until the next write.
    QVERIFY(!QFile::exists(path));
    // The start that set it aside has this for the writer, once.
    const QString notice = SpUtils::takeStartNotice();
    QVERIFY2(
        notice.startsWith(QStringLiteral("设置文件“preferences.json”已损坏，所有设置已恢复为默认值。原来的文件已改名为“"
                                         "preferences.json.damaged-")),
        qPrintable(notice));
    // Taking the notice clears it, so the second call gets an empty string.
    QCOMPARE(SpUtils::takeStartNotice(), QString());

    const QStringList aside = QFileInfo(path).dir().entryList({QStringLiteral("preferences.json.damaged-*")});
    QCOMPARE(aside.size(), 1);
    QFile kept(QFileInfo(path).dir().filePath(aside.first()));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    // The renamed file must match byte for byte, so that its content can still be recovered by
    // hand.
    QCOMPARE(kept.readAll(), content);

    // After setting the damaged file aside the store must work as usual: the 2 put here comes back
    // after a restart, not the default 9.
    await(SpUtils::putInt(QStringLiteral("a"), 2));
    reopen();
    QCOMPARE(SpUtils::getInt(QStringLiteral("a"), 9), qint64(2));
}

void TestSpUtils::unknownEntriesSurviveWrites()
{
    QDir().mkpath(m_env->appDataDir());
    // An entry with a kind the getters do not answer for. It reads as the default, yet writing
    // another key rewrites the file and must carry this entry along unchanged.
    const QJsonObject foreign{{QStringLiteral("t"), QStringLiteral("colour")}, {QStringLiteral("v"), 42}};
    {
        QFile file(SpUtils::filePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(QJsonObject{{QStringLiteral("x"), foreign}}).toJson());
    }
    reopen();
    QCOMPARE(SpUtils::getInt(QStringLiteral("x"), 3), qint64(3));
    await(SpUtils::putBool(QStringLiteral("y"), true));
    QCOMPARE(prefFile(), (QJsonObject{{QStringLiteral("x"), foreign}, {QStringLiteral("y"), entry("bool", true)}}));
}

// Each row names a way to make saving fail and the Chinese reason that the message must begin
// with.
void TestSpUtils::failedWriteIsKeptAndWrittenLater_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a folder in the file's place") << QStringLiteral("folder") << QStringLiteral("这是一个文件夹");
    QTest::newRow("the file's folder is a file")
        << QStringLiteral("blocked") << QStringLiteral("无法创建它所在的文件夹");
    QTest::newRow("a full disk") << QStringLiteral("full") << QStringLiteral("磁盘空间不足");
}

void TestSpUtils::failedWriteIsKeptAndWrittenLater()
{
    QFETCH(QString, fault);
    QFETCH(QString, reason);
    UiRecorder ui;
    std::unique_ptr<TmpfsMount> disk;
    if (fault == u"full") {
        // A small disk of 256 KiB that the test can fill. Mounting may not be possible on the
        // machine, in which case the row is skipped and not failed.
        disk = std::make_unique<TmpfsMount>(QDir(m_env->root()).filePath(QStringLiteral("disk")), 256 * 1024);
        if (!disk->isMounted())
            QSKIP(qPrintable(disk->why()));
        SpUtils::init(QDir(disk->path()).filePath(QStringLiteral("preferences.json")));
    }
    // Read after the init above, which moves the store onto the small disk in the "full" case.
    const QString path = SpUtils::filePath();
    const QString blocker = QFileInfo(path).absolutePath();
    // These two writes succeed, so the faults below hit a store that already has a file, and "s"
    // is on disk when its removal cannot be saved.
    await(SpUtils::putInt(QStringLiteral("a"), 1));
    await(SpUtils::putString(QStringLiteral("s"), QStringLiteral("gone")));

    if (fault == u"folder") {
        QVERIFY(QFile::remove(path));
        QVERIFY(QDir().mkpath(path));
    } else if (fault == u"blocked") {
        // A plain file now has the folder's name, so the folder cannot be created again while it
        // is there.
        QVERIFY(QDir(blocker).removeRecursively());
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else {
        QVERIFY(disk->fill());
    }
    // Every change is kept and read back, none throws, and the writer hears of it once.
    await(SpUtils::putInt(QStringLiteral("a"), 2));
    await(SpUtils::remove(QStringLiteral("s")));
    await(SpUtils::putBool(QStringLiteral("new"), true));
    await(SpUtils::removeStartingWith({QStringLiteral("none")}));
    QCOMPARE(SpUtils::getInt(QStringLiteral("a"), 0), qint64(2));
    QCOMPARE(SpUtils::getString(QStringLiteral("s"), QStringLiteral("default")), QStringLiteral("default"));
    QCOMPARE(SpUtils::getBool(QStringLiteral("new"), false), true);
    QVERIFY(SpUtils::hasUnsavedChanges());
    const QStringList told = ui.log().filter(QStringLiteral("设置无法保存"));
    QCOMPARE(told.size(), 1);
    QVERIFY2(told.first().startsWith(QStringLiteral("toastLong:设置无法保存（") + reason), qPrintable(told.first()));
    // The part after the colon may contain no Latin letters, which keeps untranslated system error
    // texts and file names out of the message. The "toastLong" prefix is cut off first because it
    // would match.
    QVERIFY2(!told.first()
                  .mid(told.first().indexOf(QLatin1Char(':')))
                  .contains(QRegularExpression(QStringLiteral("[A-Za-z]"))),
        qPrintable(told.first()));

    // Once the cause is gone the store is written by itself, with no further change.
    if (fault == u"folder") {
        QVERIFY(QDir(path).removeRecursively());
    } else if (fault == u"blocked") {
        // Only the blocking file is taken away. The folder itself is still missing, so the store
        // has to create it before it can save.
        QVERIFY(QFile::remove(blocker));
    } else {
        disk->makeRoom();
    }
    // No call is pending that could be awaited, so the test polls for up to 20 seconds until the
    // store's own retry succeeds.
    QTRY_VERIFY_WITH_TIMEOUT(!SpUtils::hasUnsavedChanges(), 20000);
    // The late write holds the result of all changes made during the fault: "a" is 2, "new" is
    // present and "s" is gone.
    QCOMPARE(prefFile(),
        (QJsonObject{
            {QStringLiteral("a"), entry("int", QStringLiteral("2"))}, {QStringLiteral("new"), entry("bool", true)}}));
    reopen();
    QCOMPARE(SpUtils::getInt(QStringLiteral("a"), 0), qint64(2));
    QCOMPARE(SpUtils::takeStartNotice(), QString());

    // Told again when it fails again after it worked.
    if (fault == u"folder") {
        QVERIFY(QFile::remove(path));
        QVERIFY(QDir().mkpath(path));
        await(SpUtils::putInt(QStringLiteral("a"), 3));
        // The recorder is never emptied, so 2 means the message from the first fault plus one new
        // message.
        QCOMPARE(ui.log().filter(QStringLiteral("设置无法保存")).size(), 2);
    }
}

void TestSpUtils::refusedValuesStillThrow()
{
    // JSON has no form for NaN, so the value is refused with an exception, unlike a failed write,
    // which is kept for later. The key stays unset and reads as the default 1.5.
    QVERIFY_THROWS_EXCEPTION(SpError, await(SpUtils::putDouble(QStringLiteral("d"), qQNaN())));
    QCOMPARE(SpUtils::getDouble(QStringLiteral("d"), 1.5), 1.5);
}

/*
 * Tests how AppDb creates, upgrades, refuses, clears and closes its SQLite file. Many tests
 * prepare that file with writeRaw() over a plain connection, let AppDb open and close it, and then
 * look into it with readRaw(), so the result is judged by what the file holds and not by what
 * AppDb reports. AppDb is static, so all tests share its one connection, while each test and data
 * row gets a TestEnv of its own.
 */
#include "test_app_db.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTest>

#include "core/database/app_db.h"
#include "core/database/book/book_dao.h"
#include "core/database/group/group_dao.h"
#include "core/database/sql_utils.h"
#include "core/utils/task_utils.h"
#include "support/loop_disk.h"
#include "support/test_env.h"

namespace {

// Writes a file as an older version of the program did, with plain SQL on a connection of its own.
void writeRaw(const QString &path, const QStringList &statements)
{
    {
        // The inner scope ends the handle and its queries before removeDatabase(), which warns
        // about a connection still in use. Removing it frees the name "raw" for the next call.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
        db.setDatabaseName(path);
        QVERIFY(db.open());
        for (const QString &sql : statements) {
            QSqlQuery q(db);
            QVERIFY2(q.exec(sql), qPrintable(q.lastError().text() + QStringLiteral(": ") + sql));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("raw"));
}

// Gives every value as text, one list per row, with NULL as "<null>" to tell it from an empty
// string. Errors are not reported: a query that fails yields an empty list.
QList<QStringList> readRaw(const QString &path, const QString &sql)
{
    QList<QStringList> rows;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
        db.setDatabaseName(path);
        db.open();
        QSqlQuery q(db);
        q.exec(sql);
        while (q.next()) {
            QStringList row;
            for (int i = 0; i < q.record().count(); ++i)
                row << (q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
            rows << row;
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("raw"));
    return rows;
}

// Hashes the whole file, so that a refused file can be shown to be unchanged to the byte.
QByteArray digest(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Works out the expected path without asking AppDb, so that createsSchemaInColumnOrder() can
// compare the two.
QString dbPath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("ov_database.db"));
}

const QStringList s_otherTables{
    QStringLiteral("CREATE TABLE tb_volume (id TEXT PRIMARY KEY, sync TEXT, createTime INTEGER, updateTime INTEGER, "
                   "name TEXT, bookId TEXT, seq INTEGER)"),
    QStringLiteral("CREATE TABLE tb_article (id TEXT PRIMARY KEY, sync TEXT, createTime INTEGER, updateTime INTEGER, "
                   "name TEXT, type TEXT, brief TEXT, bookId TEXT, volumeId TEXT, text TEXT, seq INTEGER, wordsNumText "
                   "INTEGER, wordsNumAll INTEGER)"),
    QStringLiteral("CREATE TABLE tb_history (id TEXT PRIMARY KEY, sync TEXT, createTime INTEGER, updateTime INTEGER, "
                   "articleId TEXT, text TEXT, wordsNumText INTEGER, wordsNumAll INTEGER)"),
    QStringLiteral("CREATE TABLE tb_recycle (id TEXT PRIMARY KEY, sync TEXT, createTime INTEGER, updateTime INTEGER, "
                   "name TEXT, text TEXT, type TEXT, bookName TEXT, wordsNumText INTEGER, wordsNumAll INTEGER)"),
    QStringLiteral(
        "CREATE TABLE tb_stat (id TEXT PRIMARY KEY, sync TEXT, createTime INTEGER, updateTime INTEGER, date INTEGER, "
        "wordsTxtTotal INTEGER, wordsAllTotal INTEGER, wordsTxtInput INTEGER, wordsAllInput INTEGER)"),
    QStringLiteral(
        "INSERT INTO tb_article VALUES ('a1', '', 1, 2, '第1章', 'chapter', '', 'b1', '', '　　正文', 1, 2, 3)"),
};

// Runs the Linux tool chattr. A missing tool, a timeout of 10 seconds, a crash and a nonzero exit
// code all give false, so the caller can skip its test.
bool setImmutable(const QString &path, bool on)
{
    QProcess chattr;
    chattr.start(QStringLiteral("chattr"), {on ? QStringLiteral("+i") : QStringLiteral("-i"), path});
    return chattr.waitForFinished(10000) && chattr.exitStatus() == QProcess::NormalExit && chattr.exitCode() == 0;
}

// An empty result means that the open succeeded. Only DbError is turned into text; other
// exceptions pass through.
QString openFailure()
{
    try {
        await(AppDb::open());
    } catch (const DbError &e) {
        return e.userMessage();
    }
    return QString();
}

} // namespace

void TestAppDb::init()
{
    m_env = std::make_unique<TestEnv>();
}

void TestAppDb::cleanup()
{
    // Has to come before the environment is dropped, as the connection still uses its files. It
    // also runs after tests that have closed the database themselves.
    await(AppDb::close());
    m_env.reset();
}

void TestAppDb::createsSchemaInColumnOrder()
{
    await(AppDb::open());
    QCOMPARE(AppDb::path(), dbPath());
    QVERIFY(QFile::exists(dbPath()));
    QCOMPARE(readRaw(dbPath(), QStringLiteral("PRAGMA user_version")), QList<QStringList>{{QStringLiteral("3")}});

    // The columns are listed in the order in which they must stand in the table, since the joined
    // names are compared as one string.
    const QList<QPair<QString, QString>> expected{
        {QStringLiteral("tb_group"), QStringLiteral("id sync createTime updateTime name seq remarks")},
        {QStringLiteral("tb_book"),
            QStringLiteral("id sync createTime updateTime name author flag cover brief seq groupId")},
        {QStringLiteral("tb_volume"), QStringLiteral("id sync createTime updateTime name bookId seq")},
        {QStringLiteral("tb_article"),
            QStringLiteral(
                "id sync createTime updateTime name type brief bookId volumeId text seq wordsNumText wordsNumAll")},
        {QStringLiteral("tb_history"),
            QStringLiteral("id sync createTime updateTime articleId text wordsNumText wordsNumAll")},
        {QStringLiteral("tb_recycle"),
            QStringLiteral("id sync createTime updateTime name text type bookName wordsNumText wordsNumAll")},
        {QStringLiteral("tb_stat"),
            QStringLiteral(
                "id sync createTime updateTime date wordsTxtTotal wordsAllTotal wordsTxtInput wordsAllInput")},
    };
    for (const auto &[table, columns] : expected) {
        QStringList names;
        // Each row of table_info holds the column's number, name, type, NOT NULL mark, default and
        // key position, so index 1 is the name.
        for (const QStringList &row : readRaw(dbPath(), QStringLiteral("PRAGMA table_info(%1)").arg(table)))
            names << row.at(1);
        QCOMPARE(names.join(QLatin1Char(' ')), columns);
    }
    // groupId is the last column of tb_book. Its default is reported as SQL text, so an empty
    // string shows as two quotes.
    const auto groupId = readRaw(dbPath(), QStringLiteral("PRAGMA table_info(tb_book)")).last();
    QCOMPARE(groupId.at(2), QStringLiteral("TEXT"));
    QCOMPARE(groupId.at(3), QStringLiteral("1"));  // NOT NULL
    QCOMPARE(groupId.at(4), QStringLiteral("''")); // DEFAULT ''
}

// Version 1 has neither tb_group nor groupId. Version 2 has both, but groupId stands second in
// tb_book and may be NULL, so an upgrade that copied values by position would put them into the
// wrong columns. In both files b2 has a NULL sync and a NULL author.
void TestAppDb::upgradeKeepsEveryRow_data()
{
    QTest::addColumn<QStringList>("statements");
    QTest::addColumn<QString>("nullGroupBook");

    QStringList v1{
        QStringLiteral("CREATE TABLE tb_book (id TEXT PRIMARY KEY, sync TEXT, createTime INTEGER, updateTime INTEGER, "
                       "name TEXT, author TEXT, flag TEXT, cover TEXT, brief TEXT, seq INTEGER)"),
        QStringLiteral(
            "INSERT INTO tb_book VALUES ('b1', 'update', 10, 20, '书一', '甲', '玄幻', '/c.png', '简介', 1)"),
        QStringLiteral("INSERT INTO tb_book VALUES ('b2', NULL, 11, 21, '书二', NULL, '', '', '', 2)"),
    };
    v1 << s_otherTables << QStringLiteral("PRAGMA user_version = 1");
    QTest::newRow("version 1") << v1 << QString();

    // Version 2 with its columns in another order and a NULL group.
    QStringList v2{
        QStringLiteral("CREATE TABLE tb_group (id TEXT PRIMARY KEY, sync TEXT, createTime INTEGER, updateTime INTEGER, "
                       "name TEXT, seq INTEGER, remarks TEXT)"),
        QStringLiteral("INSERT INTO tb_group VALUES ('g1', '', 1, 1, '组', 1, 'r')"),
        QStringLiteral("CREATE TABLE tb_book (id TEXT PRIMARY KEY, groupId TEXT, name TEXT, sync TEXT, createTime "
                       "INTEGER, updateTime INTEGER, author TEXT, flag TEXT, cover TEXT, brief TEXT, seq INTEGER)"),
        QStringLiteral("INSERT INTO tb_book (id, sync, createTime, updateTime, name, author, flag, cover, brief, seq, "
                       "groupId) VALUES ('b1', 'update', 10, 20, '书一', '甲', '玄幻', '/c.png', '简介', 1, 'g1')"),
        QStringLiteral("INSERT INTO tb_book (id, sync, createTime, updateTime, name, author, flag, cover, brief, seq, "
                       "groupId) VALUES ('b2', NULL, 11, 21, '书二', NULL, '', '', '', 2, NULL)"),
    };
    v2 << s_otherTables << QStringLiteral("PRAGMA user_version = 2");
    QTest::newRow("version 2, reordered columns, NULL group") << v2 << QStringLiteral("b2");
}

void TestAppDb::upgradeKeepsEveryRow()
{
    QFETCH(QStringList, statements);
    // SQLite creates a missing file but not a missing folder.
    QDir().mkpath(QFileInfo(dbPath()).absolutePath());
    writeRaw(dbPath(), statements);

    await(AppDb::open());
    const auto books = await(AppDb::bookDao().queryAll());
    QCOMPARE(books.size(), 2);
    // Every field of b1 has a value of its own, apart from seq and the unchecked groupId, so two
    // swapped columns would show here.
    QCOMPARE(books[0].id, QStringLiteral("b1"));
    QCOMPARE(books[0].sync, QStringLiteral("update"));
    QCOMPARE(books[0].createTime, 10);
    QCOMPARE(books[0].updateTime, 20);
    QCOMPARE(books[0].name, QStringLiteral("书一"));
    QCOMPARE(books[0].author, QStringLiteral("甲"));
    QCOMPARE(books[0].flag, QStringLiteral("玄幻"));
    QCOMPARE(books[0].cover, QStringLiteral("/c.png"));
    QCOMPARE(books[0].brief, QStringLiteral("简介"));
    QCOMPARE(books[0].seq, 1);
    // A NULL mark reads as in step, so the book stays on the shelf.
    QCOMPARE(books[1].id, QStringLiteral("b2"));
    QCOMPARE(books[1].sync, QString());
    QCOMPARE(books[1].groupId, QString());
    // Closed first, so the checks below read the file as a later start would find it.
    await(AppDb::close());

    QCOMPARE(readRaw(dbPath(), QStringLiteral("PRAGMA user_version")), QList<QStringList>{{QStringLiteral("3")}});
    // groupId is NOT NULL after the upgrade, so the NULL of b2 must have become an empty string.
    QCOMPARE(readRaw(dbPath(), QStringLiteral("SELECT COUNT(0) FROM tb_book WHERE groupId IS NULL")),
        QList<QStringList>{{QStringLiteral("0")}});
    QCOMPARE(readRaw(dbPath(), QStringLiteral("SELECT name FROM sqlite_master WHERE name = 'tb_group'")).size(), 1);
    QCOMPARE(readRaw(dbPath(), QStringLiteral("SELECT name FROM sqlite_master WHERE name = 'tb_book_old'")).size(), 0);
    // The article must come through unchanged, including the two ideographic spaces that begin its
    // text.
    QCOMPARE(readRaw(dbPath(), QStringLiteral("SELECT * FROM tb_article")),
        (QList<QStringList>{{"a1", "", "1", "2", "第1章", "chapter", "", "b1", "", "　　正文", "1", "2", "3"}}));
}

void TestAppDb::failedUpgradeLeavesFileAsItWas()
{
    // A version-1 file that already holds tb_group: creating it again fails half way through the upgrade.
    QDir().mkpath(QFileInfo(dbPath()).absolutePath());
    writeRaw(dbPath(),
        {QStringLiteral("CREATE TABLE tb_book (id TEXT PRIMARY KEY, sync TEXT, createTime INTEGER, updateTime INTEGER, "
                        "name TEXT, author TEXT, flag TEXT, cover TEXT, brief TEXT, seq INTEGER)"),
            QStringLiteral("INSERT INTO tb_book VALUES ('b1', '', 1, 2, '书', '甲', '', '', '', 1)"),
            QStringLiteral("CREATE TABLE tb_group (id TEXT PRIMARY KEY)"), QStringLiteral("PRAGMA user_version = 1")});

    bool failed = false;
    try {
        await(AppDb::open());
    } catch (const DbError &e) {
        failed = true;
        QVERIFY(e.userMessage().contains(QStringLiteral("数据库")));
    }
    QVERIFY(failed);
    // An open that threw must not leave the database counted as open.
    QVERIFY(!AppDb::isOpen());
    QCOMPARE(readRaw(dbPath(), QStringLiteral("PRAGMA user_version")), QList<QStringList>{{QStringLiteral("1")}});
    // The row still has ten values. Had groupId been added before the failure and not rolled back,
    // there would be an eleventh.
    QCOMPARE(readRaw(dbPath(), QStringLiteral("SELECT * FROM tb_book")),
        (QList<QStringList>{{"b1", "", "1", "2", "书", "甲", "", "", "", "1"}}));
}

// A row gives the file either as raw bytes or as statements for SQLite to run; bytes win when they
// are not empty. The column message is a fragment that the error text must contain.
void TestAppDb::refusesUnusableFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("statements");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("unwritable");

    QTest::newRow("not a database") << QByteArray("这不是数据库，只是一段文字。\n").repeated(50) << QStringList()
                                    << QStringLiteral("不是可读取的数据库") << false;
    // The length is passed because the text holds a NUL, at which a plain conversion would stop
    // after 15 bytes. 16 bytes of signature and 7 of "garbage" make 23, far short of the 100 bytes
    // of an SQLite header.
    QTest::newRow("truncated header") << QByteArray("SQLite format 3\0garbage", 23) << QStringList()
                                      << QStringLiteral("文件已损坏") << false;
    // One above the 3 that a new file gets, so the file must be refused and not treated as
    // current.
    QTest::newRow("newer version") << QByteArray()
                                   << QStringList{QStringLiteral("CREATE TABLE tb_book (id TEXT PRIMARY KEY)"),
                                          QStringLiteral("PRAGMA user_version = 4")}
                                   << QStringLiteral("数据库版本 4") << false;
    QTest::newRow("foreign database") << QByteArray()
                                      << QStringList{QStringLiteral("CREATE TABLE photos (id INTEGER)"),
                                             QStringLiteral("INSERT INTO photos VALUES (1)")}
                                      << QStringLiteral("不是本程序的数据库") << false;
    // Even for root: SQLite cannot make its journal where a folder of that name stands.
    QTest::newRow("cannot be written") << QByteArray() << QStringList() << QStringLiteral("文件无法写入") << true;
}

void TestAppDb::refusesUnusableFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, statements);
    QFETCH(QString, message);
    QFETCH(bool, unwritable);

    QDir().mkpath(QFileInfo(dbPath()).absolutePath());
    if (unwritable)
        QVERIFY(QDir().mkpath(dbPath() + QStringLiteral("-journal")));
    if (!bytes.isEmpty()) {
        QFile f(dbPath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    } else {
        // The row with the folder in the way passes no statements, so this call has nothing to
        // write and needs no journal.
        writeRaw(dbPath(), statements);
    }
    // Taken after the file is prepared and before AppDb touches it, for the comparison at the end.
    const QByteArray before = digest(dbPath());

    QString error;
    try {
        await(AppDb::open());
    } catch (const DbError &e) {
        error = e.userMessage();
    }
    QVERIFY2(error.contains(message), qPrintable(error));
    QVERIFY(error.contains(QDir::toNativeSeparators(dbPath())));
    // A plain reason for the writer: neither SQLite's English nor our statements.
    QString reason = error;
    // The full path has to go before its folder. The folder is the beginning of the path, so
    // removing it first would leave "ov_database.db" behind, and those letters would fail the
    // check for Latin text.
    reason.remove(QDir::toNativeSeparators(dbPath()));
    reason.remove(QDir::toNativeSeparators(QFileInfo(dbPath()).absolutePath()));
    QVERIFY2(!reason.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))), qPrintable(error));
    if (unwritable)
        QVERIFY2(error.contains(QDir::toNativeSeparators(QFileInfo(dbPath()).absolutePath())), qPrintable(error));
    QCOMPARE(digest(dbPath()), before);
    // A log that is absent and one that is empty both show that nothing was written by way of the
    // log.
    QVERIFY(
        !QFile::exists(dbPath() + QStringLiteral("-wal")) || QFileInfo(dbPath() + QStringLiteral("-wal")).size() == 0);
}

void TestAppDb::refusesFileItCannotWrite()
{
    // Creates a valid file first, so that the mark set below is the only reason for the open to
    // fail.
    await(AppDb::open());
    await(AppDb::close());
    // Even root may not write a file marked immutable: like a file its owner made read-only.
    if (!setImmutable(dbPath(), true))
        QSKIP("this filesystem cannot mark a file immutable (chattr +i)");
    const QString error = openFailure();
    // The mark is taken off before the result is checked. A failing check leaves the function at
    // once, and the immutable file could then not be deleted with its environment.
    QVERIFY(setImmutable(dbPath(), false));
    QVERIFY2(error.contains(QStringLiteral("文件无法写入")), qPrintable(error));
    QVERIFY2(error.contains(QDir::toNativeSeparators(dbPath())), qPrintable(error));
    QVERIFY(!AppDb::isOpen());
}

void TestAppDb::startOnFullDiskWithLeftLogNamesTheCause_data()
{
    QTest::addColumn<qint64>("freeBytes");
    // How little room is left decides where the rebuilding of the log's index runs out of it.
    for (const qint64 kib : {0, 8, 16, 24, 40, 64, 100})
        QTest::addRow("%lld KiB free", kib) << kib * 1024;
}

// Copies a database with a large log onto a small disk, fills that disk and opens the copy there.
// The open may succeed or fail for lack of space, but it may not fail with another reason, and no
// chapter may be lost either way.
void TestAppDb::startOnFullDiskWithLeftLogNamesTheCause()
{
    QFETCH(qint64, freeBytes);
    LoopDisk disk(40);
    if (!disk.isMounted())
        QSKIP(qPrintable(disk.skipReason()));

    // Chapters committed to the log only, and the files copied as a kill leaves them: the file and its log.
    AppDb::setIdleCheckpointDelay(3600 * 1000);
    await(AppDb::open());
    // 8 characters repeated 131072 times make 1048576, or 3 MiB in UTF-8, so the six chapters put
    // about 18 MiB into the log. The log's index grows with the log.
    const QString text = QString(QStringLiteral("山色空蒙雨亦奇。")).repeated(128 * 1024);
    for (int i = 0; i < 6; ++i) {
        await(AppDb::run([i, text](QSqlDatabase &db) {
            SqlUtils::exec(db, QStringLiteral("INSERT INTO tb_article (id, text) VALUES (?, ?)"),
                {QStringLiteral("a%1").arg(i), text + QString::number(i)});
        }));
    }
    const QString folder = QDir(disk.mountPoint()).filePath(QStringLiteral("data"));
    const QString path = QDir(folder).filePath(QStringLiteral("ov_database.db"));
    QVERIFY(QDir().mkpath(folder));
    // Both files are copied while the database is open, since closing the last connection would
    // normally write the log into the file and delete it.
    QVERIFY(QFile::copy(dbPath(), path));
    QVERIFY(QFile::copy(dbPath() + QStringLiteral("-wal"), path + QStringLiteral("-wal")));
    await(AppDb::close());
    // The delay is static and would otherwise stay at an hour for the tests that follow.
    AppDb::setIdleCheckpointDelay(AppDb::idleCheckpointMs);
    // Comes after the copies, which need the room themselves.
    QVERIFY(disk.leaveFree(freeBytes));

    // Either the log's index still fits, or the writer reads why the program cannot start.
    QString error;
    try {
        await(AppDb::open(path));
    } catch (const DbError &e) {
        error = e.userMessage();
    }
    QVERIFY2(error.isEmpty() || error.contains(QStringLiteral("磁盘空间不足")), qPrintable(error));
    // Runs whether the open worked or failed, so that the next one starts from a closed database.
    await(AppDb::close());

    // With room again, every chapter is there.
    disk.unfill();
    await(AppDb::open(path));
    // Compares only the first 1048576 characters of each chapter, which leaves out the number
    // appended to it. Each of these characters is one UTF-16 unit, so text.size() agrees with the
    // way SQLite counts in substr.
    const qint64 stored = await(AppDb::run([text](QSqlDatabase &db) {
        return SqlUtils::selectInt(
            db, QStringLiteral("SELECT COUNT(0) FROM tb_article WHERE substr(text, 1, ?) = ?"), {text.size(), text});
    }));
    QCOMPARE(stored, qint64(6));
}

void TestAppDb::openAddsIndexesWithoutChangingColumns()
{
    // A version-3 file as written before the indexes existed.
    QStringList v3{
        QStringLiteral("CREATE TABLE tb_group (id TEXT PRIMARY KEY, sync TEXT, createTime INTEGER, updateTime INTEGER, "
                       "name TEXT, seq INTEGER, remarks TEXT)"),
        QStringLiteral("CREATE TABLE tb_book (id TEXT PRIMARY KEY, sync TEXT, createTime INTEGER, updateTime INTEGER, "
                       "name TEXT, author TEXT, flag TEXT, cover TEXT, brief TEXT, seq INTEGER, groupId TEXT NOT NULL "
                       "DEFAULT '')"),
    };
    v3 << s_otherTables << QStringLiteral("PRAGMA user_version = 3");
    QDir().mkpath(QFileInfo(dbPath()).absolutePath());
    writeRaw(dbPath(), v3);
    // SQLite keeps the text of each CREATE TABLE statement, so comparing it before and after
    // reveals a changed column.
    const QString tables = QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'table' ORDER BY name");
    const QList<QStringList> tablesBefore = readRaw(dbPath(), tables);
    // Indexes that SQLite makes by itself, as for a TEXT primary key, have a NULL sql and are left
    // out. The list has to be empty here, or the names found later would prove nothing.
    QVERIFY(readRaw(dbPath(), QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL"))
                .isEmpty());

    await(AppDb::open());
    await(AppDb::close());
    QCOMPARE(readRaw(dbPath(), tables), tablesBefore);
    QCOMPARE(readRaw(dbPath(), QStringLiteral("SELECT * FROM tb_article")),
        (QList<QStringList>{{"a1", "", "1", "2", "第1章", "chapter", "", "b1", "", "　　正文", "1", "2", "3"}}));
    QStringList indexes;
    for (const QStringList &row : readRaw(dbPath(),
             QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL ORDER BY name")))
        indexes << row.first();
    QVERIFY2(indexes.contains(QStringLiteral("idx_history_article_time")), qPrintable(indexes.join(' ')));
    QVERIFY2(indexes.contains(QStringLiteral("idx_article_book_volume")), qPrintable(indexes.join(' ')));

    // A second open finds them in place and changes nothing.
    const QList<QStringList> schema = readRaw(dbPath(), QStringLiteral("SELECT * FROM sqlite_master ORDER BY name"));
    await(AppDb::open());
    await(AppDb::close());
    // Whole rows are compared, including the root page, so an index dropped and made again on
    // another page would show too.
    QCOMPARE(readRaw(dbPath(), QStringLiteral("SELECT * FROM sqlite_master ORDER BY name")), schema);
}

void TestAppDb::queriesSearchTheirIndexes_data()
{
    QTest::addColumn<QString>("sql");
    // IS NOT also keeps rows whose sync is NULL; with <> the comparison would give NULL and drop
    // them.
    const QString live = QStringLiteral(" AND sync IS NOT 'del'");
    const QString byPosition = QStringLiteral(" ORDER BY seq ASC, createTime ASC");
    QTest::newRow("newest snapshot of an article")
        << QStringLiteral("SELECT id, createTime FROM tb_history WHERE articleId = 'a'") + live
            + QStringLiteral(" ORDER BY createTime DESC LIMIT 1");
    QTest::newRow("snapshots over the limit") << QStringLiteral("DELETE FROM tb_history WHERE articleId = 'a'") + live
            + QStringLiteral(" AND id NOT IN (SELECT id FROM tb_history WHERE articleId = 'a'") + live
            + QStringLiteral(" ORDER BY createTime DESC LIMIT 50)");
    // Finds a row only if the article has at least 51 snapshots, without counting them all.
    QTest::newRow("snapshots beyond the limit")
        << QStringLiteral("SELECT 1 FROM tb_history WHERE articleId = 'a' LIMIT 1 OFFSET 50");
    // The CASE gives 0 if the text equals 'A', which is x'41' as text. It gives 2 if the text has
    // more than leading ideographic spaces and differs from the newest live snapshot, and 3 if
    // there are also at least 50 snapshots. Anything else gives 1. Both subqueries on tb_history
    // need an index as well.
    QTest::newRow("chapter compared with a synced text")
        << QStringLiteral("SELECT sync, CASE WHEN IFNULL(a.text, '') = CAST(x'41' AS TEXT) THEN 0 WHEN "
                          "(ltrim(a.text, char(12288)) <> '' AND a.text IS NOT (SELECT h.text FROM tb_history h "
                          "WHERE h.articleId = a.id AND h.sync IS NOT 'del' ORDER BY h.createTime DESC LIMIT 1)) "
                          "THEN 2 + EXISTS (SELECT 1 FROM tb_history f WHERE f.articleId = a.id LIMIT 1 OFFSET 49) "
                          "ELSE 1 END FROM tb_article a WHERE a.id = 'a'");
    QTest::newRow("chapters of a volume")
        << QStringLiteral("SELECT id, name FROM tb_article WHERE bookId = 'b' AND type = 'chapter' AND volumeId = 'v'")
            + live + byPosition;
    QTest::newRow("articles of a book") << QStringLiteral("SELECT * FROM tb_article WHERE bookId = 'b'") + live;
    QTest::newRow("words of a book")
        << QStringLiteral("SELECT SUM(wordsNumAll) FROM tb_article WHERE bookId = 'b' AND type = 'chapter'") + live;
    QTest::newRow("words of all chapters")
        << QStringLiteral("SELECT SUM(wordsNumText) FROM tb_article WHERE type = 'chapter'") + live;
    QTest::newRow("largest position") << QStringLiteral("SELECT MAX(seq) FROM tb_article");
    // Both NULL and an empty string fail this comparison, so only rows that carry a mark are
    // counted.
    QTest::newRow("rows to send") << QStringLiteral("SELECT COUNT(0) FROM tb_article WHERE sync > ''");
    QTest::newRow("volumes of a book") << QStringLiteral("SELECT * FROM tb_volume WHERE bookId = 'b'") + live
            + byPosition;
    QTest::newRow("books of a group") << QStringLiteral("SELECT * FROM tb_book WHERE groupId = ''") + live + byPosition;
    QTest::newRow("recycle bin by age") << QStringLiteral("SELECT * FROM tb_recycle WHERE updateTime >= 5") + live
            + QStringLiteral(" ORDER BY updateTime DESC");
    QTest::newRow("statistics of a day") << QStringLiteral("SELECT * FROM tb_stat WHERE date = 5") + live;
}

void TestAppDb::queriesSearchTheirIndexes()
{
    QFETCH(QString, sql);
    // Opening creates the tables and indexes; closing leaves the file to the raw connection that
    // asks for the plans.
    await(AppDb::open());
    await(AppDb::close());
    QStringList plan;
    // The last column of each row holds the description of the step, such as "SEARCH tb_stat USING
    // INDEX" with the index name.
    for (const QStringList &row : readRaw(dbPath(), QStringLiteral("EXPLAIN QUERY PLAN ") + sql))
        plan << row.last();
    QVERIFY(!plan.isEmpty());
    // Every step of the plan goes through an index (the primary key's counts for the NOT IN list), and nothing is
    // sorted after reading.
    for (const QString &step : plan) {
        // A covering index and the automatic one of a primary key contain the word as well. Steps
        // of other kinds, such as the heading of a subquery, are passed over.
        if (step.startsWith(QStringLiteral("SCAN")) || step.startsWith(QStringLiteral("SEARCH")))
            QVERIFY2(step.contains(QStringLiteral("INDEX")), qPrintable(plan.join(QStringLiteral(" | "))));
        // SQLite names a temporary B-tree in the plan when it has to sort rows because no index
        // delivers them in order.
        QVERIFY2(!step.contains(QStringLiteral("TEMP B-TREE")), qPrintable(plan.join(QStringLiteral(" | "))));
    }
}

void TestAppDb::clearAllTablesEmptiesEverything()
{
    await(AppDb::open());
    Book book;
    book.id = QStringLiteral("b");
    await(AppDb::bookDao().insert(book));
    Group group;
    group.id = QStringLiteral("g");
    await(AppDb::groupDao().insert(group));

    await(AppDb::clearAllTables());
    QCOMPARE(await(AppDb::bookDao().querySyncs()).size(), 0);
    QCOMPARE(await(AppDb::groupDao().querySyncs()).size(), 0);
    await(AppDb::close());
    QCOMPARE(readRaw(dbPath(), QStringLiteral("PRAGMA user_version")), QList<QStringList>{{QStringLiteral("3")}});
    // The seven tables listed in createsSchemaInColumnOrder() must all remain: clearing removes
    // rows, not tables, and keeps the version.
    QCOMPARE(readRaw(dbPath(), QStringLiteral("SELECT COUNT(0) FROM sqlite_master WHERE type = 'table'")),
        QList<QStringList>{{QStringLiteral("7")}});
}

void TestAppDb::laterReadSeesEarlierUnawaitedWrite()
{
    await(AppDb::open());
    // Compares addresses: two calls must hand out the same object.
    QCOMPARE(&AppDb::bookDao(), &AppDb::bookDao());
    for (int i = 0; i < 20; ++i) {
        Book book;
        book.id = QStringLiteral("b%1").arg(i);
        book.seq = i;
        TaskUtils::fireAndForget(AppDb::bookDao().insert(book), QStringLiteral("insert"));
    }
    // Issued after the inserts without waiting for them, so it must see all of them.
    QCOMPARE(await(AppDb::bookDao().queryAll()).size(), 20);
    // The positions run from 0 to 19, so 19 shows that the last insert has been seen too.
    QCOMPARE(await(AppDb::bookDao().queryMaxSeq()), 19);
}

void TestAppDb::closeAskedDuringOpenLeavesItClosed()
{
    // The database counts as closed from the moment a close is asked for, so nothing issued after it counts on
    // the connection, and an open still on its way when the close is asked does not count once it completes.
    await(AppDb::open());
    // Not awaited yet, because the next line checks that asking for the close is enough to end
    // isOpen().
    QCoro::Task<> closing = AppDb::close();
    QVERIFY(!AppDb::isOpen());
    await(std::move(closing));

    // Neither task is awaited before the other is started, so the close is asked for while the
    // open is on its way.
    QCoro::Task<> opening = AppDb::open();
    closing = AppDb::close();
    await(std::move(opening));
    QVERIFY(!AppDb::isOpen());
    await(std::move(closing));
    QVERIFY(!AppDb::isOpen());
    // A query on the closed database must fail with DbError and not open it again by itself.
    QVERIFY_THROWS_EXCEPTION(DbError, await(AppDb::bookDao().queryAll()));

    // The earlier close does not linger: a new open counts again.
    await(AppDb::open());
    QVERIFY(AppDb::isOpen());
}

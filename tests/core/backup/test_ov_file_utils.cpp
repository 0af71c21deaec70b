/*
 * Checks how the text of an .ov backup is split and decoded, and what importing such an archive
 * leaves behind. The parser tests are plain tables of input and expected result. An import test
 * writes an archive into the fixture's folder, imports it by path or through the bridge's picked
 * file, and then compares the rows read back by dump(), along with such traces as the interface
 * log, the number of started syncs and the unpacked files. The fixture and the recorder are made
 * anew for each run, so a test sets pickedFile itself before it imports by selection.
 */
#include "test_ov_file_utils.h"

#include <QDir>
#include <QDirIterator>
#include <QSqlQuery>
#include <QTest>

#include "core/backup/ov_backup_batch.h"
#include "core/backup/ov_backup_parser.h"
#include "core/backup/ov_file_utils.h"
#include "core/database/app_db.h"
#include "core/database/sql_utils.h"
#include "core/helper/stat_helper.h"
#include "core/sync/sync_utils.h"
#include "core/utils/path_utils.h"
#include "core/utils/time_utils.h"
#include "core/utils/zip_extractor.h"
#include "support/event_recorder.h"
#include "support/zip_writer.h"

// Lets a list of archive entries be a column of a test table, stored by addColumn and taken out
// again by QFETCH.
Q_DECLARE_METATYPE(QList<ZipWriter::Entry>)

namespace {

// The two entry names an import looks for, directly at the top of the archive and not in a
// subfolder.
const QString body = QStringLiteral("正文.txt");
const QString notes = QStringLiteral("作品相关.txt");

// Joins the fields of a row with bars. NULL and an empty string both become nothing between two
// bars, so a book without cover and group reads "name|author|flag|||sync".
QStringList selectRows(QSqlDatabase &db, const QString &sql)
{
    QStringList rows;
    QSqlQuery q(db);
    q.exec(sql);
    while (q.next()) {
        QStringList fields;
        for (int i = 0; i < q.record().count(); ++i)
            fields << q.value(i).toString();
        rows << fields.join(QLatin1Char('|'));
    }
    return rows;
}

// How many files the imports so far have unpacked into the import folder.
int unpackedFiles()
{
    int files = 0;
    // The unpacked files lie one level down, in a folder named by the time, so the search has to
    // go into subfolders. Folders themselves are not counted, and a missing import folder gives 0.
    QDirIterator it(QDir(PathUtils::tempDir()).filePath(QStringLiteral("import")), QDir::Files,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        ++files;
    }
    return files;
}

} // namespace

void TestOvBackupParser::splitLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("all three endings") << QStringLiteral("a\r\nb\nc\rd") << QStringList({"a", "b", "c", "d"});
    QTest::newRow("final ending adds nothing") << QStringLiteral("a\n") << QStringList({"a"});
    QTest::newRow("final empty line stays") << QStringLiteral("a\n\n") << QStringList({"a", ""});
    // Taken as separate breaks, these four characters would give four empty lines; as two pairs
    // they give two.
    QTest::newRow("CR LF is one break") << QStringLiteral("\r\n\r\n") << QStringList({"", ""});
    // The pair counts only in the order CR LF. Here LF ends "a", CR ends an empty line, and "b" is
    // what remains.
    QTest::newRow("LF CR is two") << QStringLiteral("a\n\rb") << QStringList({"a", "", "b"});
    QTest::newRow("lone CR at the end") << QStringLiteral("a\r") << QStringList({"a"});
    QTest::newRow("empty") << QString() << QStringList();
}

void TestOvBackupParser::splitLines()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QCOMPARE(OvBackupParser::splitLines(text), lines);
}

void TestOvBackupParser::decodeUtf8_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("text");
    QTest::newRow("plain") << QStringLiteral("书名：甲").toUtf8() << true << QStringLiteral("书名：甲");
    QTest::newRow("one mark dropped") << QByteArray("\xEF\xBB\xBF") + QStringLiteral("书").toUtf8() << true
                                      << QStringLiteral("书");
    // The literal is cut before the "a" because a hex escape takes in every hex digit that follows
    // it: written in one piece, \xBF and the letter would be read as one number.
    QTest::newRow("second mark kept") << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF"
                                                    "a")
                                      << true << QStringLiteral("\uFEFFa");
    // From here on the bytes break a rule of UTF-8: a lead byte followed by another lead byte, a
    // three-byte sequence that stops after two, a character in a longer form than it needs, and a
    // surrogate, which has no encoding of its own. A refused input has no text, so the last column
    // stays unused.
    QTest::newRow("GBK bytes") << QByteArray("\xCA\xE9\xC3\xFB\xA3\xBA") << false << QString();
    QTest::newRow("cut multi-byte") << QByteArray("\xE4\xB8") << false << QString();
    QTest::newRow("overlong slash") << QByteArray("a\xC0\xAF") << false << QString();
    QTest::newRow("encoded surrogate") << QByteArray("\xED\xA0\x80") << false << QString();
}

void TestOvBackupParser::decodeUtf8()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, valid);
    QFETCH(QString, text);
    const std::optional<QString> decoded = OvBackupParser::decodeUtf8(bytes);
    QCOMPARE(decoded.has_value(), valid);
    // Bytes that are refused give an empty optional, which must not be dereferenced.
    if (valid)
        QCOMPARE(*decoded, text);
}

// QtTest calls this before each test function and, for a function with a table, before each of its
// rows. One row's books, log and files therefore do not show up in the next.
void TestOvFileUtils::init()
{
    m_db = std::make_unique<DbFixture>();
    m_ui = std::make_unique<UiRecorder>();
}

void TestOvFileUtils::cleanup()
{
    // Released in the reverse order of init(), so the recorder goes while the database fixture
    // still exists.
    m_ui.reset();
    m_db.reset();
}

QString TestOvFileUtils::archive(const QString &name) const
{
    return QDir(m_db->env().root()).filePath(name);
}

// Gives the library as readable lines: the books, then the volumes, then the articles, each group
// by seq. Volume ids are replaced by the volume's place in that order, so the expected lines need
// no ids and still show which chapter belongs to which volume.
QStringList TestOvFileUtils::dump() const
{
    return await(AppDb::run([](QSqlDatabase &db) {
        QStringList rows;
        for (const QString &b :
            selectRows(db, QStringLiteral("SELECT name, author, flag, cover, groupId, sync FROM tb_book ORDER BY seq")))
            rows << QStringLiteral("book ") + b;
        QHash<QString, QString> volumeNo;
        QSqlQuery v(db);
        v.exec(QStringLiteral("SELECT id, name FROM tb_volume ORDER BY seq"));
        while (v.next()) {
            // The number is worked out before the insert and the size is read after it: the first
            // volume finds an empty hash and gets 1, and the next line then reads that same 1 from
            // size().
            volumeNo.insert(v.value(0).toString(), QString::number(volumeNo.size() + 1));
            rows << QStringLiteral("volume %1 %2").arg(volumeNo.size()).arg(v.value(1).toString());
        }
        QSqlQuery a(db);
        a.exec(QStringLiteral("SELECT type, name, volumeId, text FROM tb_article ORDER BY seq"));
        while (a.next()) {
            // "-" stands for an article without a volume. "?" would mean that it names a volume id
            // which has no row, so a dangling reference shows up in the comparison.
            const QString volume = a.value(2).toString().isEmpty()
                ? QStringLiteral("-")
                : volumeNo.value(a.value(2).toString(), QStringLiteral("?"));
            rows << QStringLiteral("%1 [%2] %3: %4")
                        .arg(a.value(0).toString(), volume, a.value(1).toString(), a.value(3).toString());
        }
        return rows;
    }));
}

void TestOvFileUtils::importCreatesRowsInFileOrder()
{
    // The line before the first chapter header is dropped. The two empty lines after that header
    // vanish, while the one after 正文二 stays as the final line break of the text. A header splits
    // at its first separator, so 第二章 keeps its own bar. A volume goes on only while its name
    // repeats from one chapter to the next: 第一卷 after 第二卷 opens a third volume instead of going
    // back to the first. An empty volume part leaves the chapter without a volume.
    const QString chapters = QStringLiteral("书名：长河\r\n作者：墨者\r\n标签：玄幻 连载\r\n前言不属于任何章节\n"
                                            "第一卷 | 第一章 开端\n\n\n　　正文一\r\n　　正文二\n\n"
                                            "第一卷 | 第二章 | 带竖线的标题\r　　二\r"
                                            "第二卷 | 第三章\n　　三\n"
                                            "第一卷 | 第四章\n　　四\n"
                                            " | 番外\n　　外");
    // In the notes only a line that begins with the separator is a header. "主角 | 配角" has text
    // before it and so stays in the body of 人物, followed by the empty line as a final line break;
    // 地图 has no lines and gets an empty text.
    const QString relate = QStringLiteral("不属于任何设定\n | 人物\n主角 | 配角\n\n | 地图\n");
    const QString path = archive(QStringLiteral("长河.ov"));
    QVERIFY(ZipWriter::write(path, {ZipWriter::text(body, chapters), ZipWriter::text(notes, relate)}));
    m_ui->bridge().pickedFile = path;
    // The import names its folder by the current time, so the clock is fixed to make the path
    // checked below predictable.
    TimeUtils::setFixedNow(1700000000123);
    // The counter is not reset between tests, so only its growth can be compared.
    const int syncsBefore = SyncUtils::startedSyncCount();

    await(OvFileUtils::importOvFileBySelect());

    QCOMPARE(dump(),
        QStringList({
            QStringLiteral("book 长河|墨者|玄幻 连载|||add"),
            QStringLiteral("volume 1 第一卷"),
            QStringLiteral("volume 2 第二卷"),
            QStringLiteral("volume 3 第一卷"),
            QStringLiteral("chapter [1] 第一章 开端: 　　正文一\n　　正文二\n"),
            QStringLiteral("chapter [1] 第二章 | 带竖线的标题: 　　二"),
            QStringLiteral("chapter [2] 第三章: 　　三"),
            QStringLiteral("chapter [3] 第四章: 　　四"),
            QStringLiteral("chapter [-] 番外: 　　外"),
            QStringLiteral("relate [-] 人物: 主角 | 配角\n"),
            QStringLiteral("relate [-] 地图: "),
        }));
    // The loading notice has to be gone before the success message appears.
    QCOMPARE(m_ui->log(),
        QStringList({QStringLiteral("pick:选择备份文件"), QStringLiteral("loading:正在导入……"),
            QStringLiteral("dismiss:正在导入……"), QStringLiteral("toastLong:导入成功")}));
    QCOMPARE(SyncUtils::startedSyncCount(), syncsBefore + 1);
    // The unpacked files stay in a folder named by the time.
    QVERIFY(QFileInfo::exists(QDir(PathUtils::tempDir()).filePath(QStringLiteral("import/1700000000123/正文.txt"))));

    // The texts went through the text save: they carry word counts.
    const qint64 words = await(AppDb::run([](QSqlDatabase &db) {
        QSqlQuery q(db);
        q.exec(QStringLiteral("SELECT wordsNumAll FROM tb_article WHERE name = '第一章 开端'"));
        // A chapter that is not found gives -1, which cannot be taken for a count of zero words.
        return q.next() ? q.value(0).toLongLong() : -1;
    }));
    // 正文一 and 正文二 have three characters each; the indents and line breaks do not count.
    QCOMPARE(words, 6);
}

void TestOvFileUtils::headerOnlyGivesAnEmptyBook()
{
    const QString path = archive(QStringLiteral("空.ov"));
    // The byte order mark has to be dropped before the first line can match 书名. Author and tags
    // may be empty as long as their lines are there, and an empty notes file adds no rows.
    QVERIFY(ZipWriter::write(path,
        {ZipWriter::file(body, QByteArray("\xEF\xBB\xBF") + QStringLiteral("书名：空书\n作者：\n标签：\n").toUtf8()),
            ZipWriter::text(notes, QString())}));
    await(OvFileUtils::importOvFile(path));
    QCOMPARE(dump(), QStringList({QStringLiteral("book 空书|||||add")}));
}

void TestOvFileUtils::bookNameWithSeparatorIsAlsoAChapter()
{
    const QString path = archive(QStringLiteral("甲.ov"));
    // The first line is read twice: as the header it gives the whole name "甲 | 乙", and as a
    // chapter header it splits into the volume "书名：甲" and the chapter 乙. The search for chapters
    // thus starts at the top of the file, not after the three header lines.
    QVERIFY(ZipWriter::write(path,
        {ZipWriter::text(body, QStringLiteral("书名：甲 | 乙\n作者：某\n标签：无\n　　乙的正文\n")),
            ZipWriter::text(notes, QString())}));
    await(OvFileUtils::importOvFile(path));
    QCOMPARE(dump(),
        QStringList({QStringLiteral("book 甲 | 乙|某|无|||add"), QStringLiteral("volume 1 书名：甲"),
            // The lines up to the next header are its text, the author and tag lines included.
            QStringLiteral("chapter [1] 乙: 作者：某\n标签：无\n　　乙的正文")}));
}

// The rows follow the order in which an import can fail. A wrong extension is refused before the
// loading notice; a bad archive directory after the notice but before anything is unpacked; a bad
// chapters file after unpacking but before the book is made. A bad notes file is found last, when
// the book and its chapters are already stored, and these stay.
void TestOvFileUtils::failuresAreReportedAndKeepWhatWasMade_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QList<ZipWriter::Entry>>("entries");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<bool>("loadingShown");
    // Whether the archive got as far as being unpacked: one refused by its directory writes no file.
    QTest::addColumn<bool>("unpacks");

    const ZipWriter::Entry goodBody
        = ZipWriter::text(body, QStringLiteral("书名：书\n作者：人\n标签：签\n卷 | 章\n文"));
    const ZipWriter::Entry goodNotes = ZipWriter::text(notes, QStringLiteral(" | 注\n记"));
    const QStringList bookRows{
        QStringLiteral("book 书|人|签|||add"), QStringLiteral("volume 1 卷"), QStringLiteral("chapter [1] 章: 文")};

    // The extension is compared with case, so .OV is refused like a name without one.
    QTest::newRow("capital extension") << QStringLiteral("书.OV") << QList<ZipWriter::Entry>{goodBody, goodNotes}
                                       << QStringLiteral("仅支持墨舟备份文件（.ov格式）") << QStringList() << false << false;
    QTest::newRow("no extension") << QStringLiteral("书") << QList<ZipWriter::Entry>{goodBody, goodNotes}
                                  << QStringLiteral("仅支持墨舟备份文件（.ov格式）") << QStringList() << false << false;
    QTest::newRow("chapters missing") << QStringLiteral("书.ov") << QList<ZipWriter::Entry>{goodNotes}
                                      << QStringLiteral("无法读取“正文.txt”") << QStringList() << true << true;
    QTest::newRow("files in a subfolder")
        << QStringLiteral("书.ov")
        << QList<ZipWriter::Entry>{ZipWriter::file(QStringLiteral("书/") + body, goodBody.bytes),
               ZipWriter::file(QStringLiteral("书/") + notes, goodNotes.bytes)}
        << QStringLiteral("无法读取“正文.txt”") << QStringList() << true << true;
    // The header is bound to its order of name, author and tags: here all three lines are present,
    // but the last two have changed places.
    QTest::newRow("wrong header") << QStringLiteral("书.ov")
                                  << QList<ZipWriter::Entry>{ZipWriter::text(body,
                                                                 QStringLiteral("书名：书\n标签：签\n作者：人\n")),
                                         goodNotes}
                                  << QStringLiteral("Exception: 文件内容格式错误") << QStringList() << true << true;
    // The final line break opens no third line, so the tag line is missing.
    QTest::newRow("two lines") << QStringLiteral(
        "书.ov") << QList<ZipWriter::Entry>{ZipWriter::text(body, QStringLiteral("书名：书\n作者：人\n")), goodNotes}
                               << QStringLiteral("Exception: 文件内容格式错误") << QStringList() << true << true;
    QTest::newRow("chapters not UTF-8")
        << QStringLiteral("书.ov")
        << QList<ZipWriter::Entry>{ZipWriter::file(body, QByteArray("\xCA\xE9\xC3\xFB\xA3\xBA\xCA\xE9\n")), goodNotes}
        << QStringLiteral("无法读取“正文.txt”：文件不是 UTF-8 编码的文本") << QStringList() << true << true;
    // Far smaller in the archive than on disk; refused before it is read.
    const QByteArray oversized
        = "书名：书\n作者：人\n标签：签\n卷 | 章\n" + QByteArray(OvBackupBatch::maxTextBytes, 'a');
    // The filler alone is as long as maxTextBytes, and the header lines in front of it carry the
    // entry over the limit.
    QTest::newRow("chapters too large") << QStringLiteral("书.ov")
                                        << QList<ZipWriter::Entry>{ZipWriter::file(body, oversized), goodNotes}
                                        << QStringLiteral("无法读取“正文.txt”：文件大于 128 MB，不是可导入的备份")
                                        << QStringList() << true << false;
    // The chapters are good here, yet no book is made: the size is refused from the directory,
    // before either file is unpacked. Compare the notes that are missing or not UTF-8, which leave
    // the book behind.
    QTest::newRow("notes too large") << QStringLiteral("书.ov")
                                     << QList<ZipWriter::Entry>{goodBody, ZipWriter::file(notes, oversized)}
                                     << QStringLiteral("无法读取“作品相关.txt”：文件大于 128 MB，不是可导入的备份")
                                     << QStringList() << true << false;
    QTest::newRow("notes missing") << QStringLiteral("书.ov") << QList<ZipWriter::Entry>{goodBody}
                                   << QStringLiteral("无法读取“作品相关.txt”") << bookRows << true << true;
    QTest::newRow("notes not UTF-8") << QStringLiteral(
        "书.ov") << QList<ZipWriter::Entry>{goodBody, ZipWriter::file(notes, QByteArray(" | \xff\xfe"))}
                                     << QStringLiteral("无法读取“作品相关.txt”：文件不是 UTF-8 编码的文本") << bookRows
                                     << true << true;
    // The notes are still unpacked as a file beside the folder, which is why the last column is
    // true although folders are not counted.
    QTest::newRow("chapters a folder")
        << QStringLiteral("书.ov") << QList<ZipWriter::Entry>{ZipWriter::folder(body + QLatin1Char('/')), goodNotes}
        << QStringLiteral("无法读取“正文.txt”：这是一个文件夹，不是文件") << QStringList() << true << true;
    QList<ZipWriter::Entry> crowded{goodBody, goodNotes};
    // With the two good files already in the list, the archive ends up two entries over the limit.
    for (int i = 0; i < ZipExtractor::defaultMaxEntries; ++i)
        crowded << ZipWriter::file(QStringLiteral("图/%1").arg(i), QByteArray());
    QTest::newRow("too many entries") << QStringLiteral("书.ov") << crowded
                                      << QStringLiteral("压缩文件中的条目过多（超过 20000 个）") << QStringList()
                                      << true << false;
}

void TestOvFileUtils::failuresAreReportedAndKeepWhatWasMade()
{
    QFETCH(QString, fileName);
    QFETCH(QList<ZipWriter::Entry>, entries);
    QFETCH(QString, message);
    QFETCH(QStringList, rows);
    QFETCH(bool, loadingShown);
    QFETCH(bool, unpacks);

    const QString path = archive(fileName);
    QVERIFY(ZipWriter::write(path, entries));
    m_ui->bridge().pickedFile = path;
    const int syncsBefore = SyncUtils::startedSyncCount();

    await(OvFileUtils::importOvFileBySelect());

    QCOMPARE(dump(), rows);
    const QStringList log = m_ui->log();
    // Only the beginning is compared, as details may follow the expected message.
    QVERIFY2(
        log.last().startsWith(QStringLiteral("message:导入失败|") + message), qPrintable(log.join(QLatin1Char('\n'))));
    QCOMPARE(log.contains(QStringLiteral("loading:正在导入……")), loadingShown);
    // A loading notice that was opened must be closed on the failing paths too, or it would stay
    // over the window.
    QCOMPARE(m_ui->bridge().openLoadings, 0);
    QVERIFY(!log.contains(QStringLiteral("toastLong:导入成功")));
    // A failed import starts no sync, even where it leaves a book behind.
    QCOMPARE(SyncUtils::startedSyncCount(), syncsBefore);
    QCOMPARE(unpackedFiles() > 0, unpacks);
}

void TestOvFileUtils::unsafeEntriesWriteNothingOutside()
{
    const QString path = archive(QStringLiteral("险.ov"));
    const QString outside = QDir(PathUtils::tempDir()).filePath(QStringLiteral("import/escaped.txt"));
    // Seen from import/1700000000999, the climbing name and the absolute one point to the same
    // file, import/escaped.txt. The third entry is a link under the name of the notes, which would
    // bring in a file from elsewhere if it were followed.
    QVERIFY(ZipWriter::write(path,
        {
            ZipWriter::text(QStringLiteral("../escaped.txt"), QStringLiteral("x")),
            ZipWriter::text(outside, QStringLiteral("x")),
            ZipWriter::symlink(notes, QByteArrayLiteral("/etc/hostname")),
            ZipWriter::text(body, QStringLiteral("书名：险\n作者：人\n标签：签\n | 章\n文")),
        }));
    m_ui->bridge().pickedFile = path;
    TimeUtils::setFixedNow(1700000000999);

    await(OvFileUtils::importOvFileBySelect());

    QStringList written;
    // The System filter also lists links whose target is missing, so a link that was created would
    // show up even if it led nowhere.
    QDirIterator it(
        PathUtils::tempDir(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        written << QDir(PathUtils::tempDir()).relativeFilePath(it.next());
    // The iterator promises no order, so the paths are sorted before they are compared with the
    // full expected list.
    written.sort();
    QCOMPARE(written,
        QStringList({QStringLiteral("import"), QStringLiteral("import/1700000000999"),
            QStringLiteral("import/1700000000999/正文.txt")}));
    // The link was not followed: the book has its chapter and no notes.
    QCOMPARE(dump(), QStringList({QStringLiteral("book 险|人|签|||add"), QStringLiteral("chapter [-] 章: 文")}));
    // With the link left out, the import ends as if the archive had no notes at all.
    QVERIFY2(m_ui->log().last().startsWith(QStringLiteral("message:导入失败|无法读取“作品相关.txt”")),
        qPrintable(m_ui->log().last()));
}

void TestOvFileUtils::eachFileIsStoredInOneBatch()
{
    // Three chapters share one volume and the fourth has none, so a complete import makes one
    // volume and four chapters.
    const QString chapters = QStringLiteral("书名：书\n作者：人\n标签：签\n卷 | 第一章\n一\n卷 | 第二章\n二\n"
                                            "卷 | 第三章\n三\n | 第四章\n四");
    const QString path = archive(QStringLiteral("书.ov"));
    QVERIFY(
        ZipWriter::write(path, {ZipWriter::text(body, chapters), ZipWriter::text(notes, QStringLiteral(" | 注\n记"))}));

    // A database that refuses the third chapter: the chapters stand or fall together, and the writer is told
    // in plain words, never with the statement.
    await(AppDb::run([](QSqlDatabase &db) {
        SqlUtils::exec(db,
            QStringLiteral("CREATE TEMP TRIGGER refuse_third BEFORE INSERT ON tb_article WHEN NEW.name = '第三章' "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    }));
    // A TEMP trigger belongs to the connection that made it, so the test depends on the import
    // writing through that same connection.
    m_ui->bridge().pickedFile = path;
    await(OvFileUtils::importOvFileBySelect());
    // The book was stored in a step of its own and stays. The first two chapters, which the
    // trigger let pass, are gone together with their volume, and the notes were never reached.
    QCOMPARE(dump(), QStringList{QStringLiteral("book 书|人|签|||add")});
    const QString shown = m_ui->log().last();
    QCOMPARE(shown, QStringLiteral("message:导入失败|Exception: 章节创建失败"));

    // Without the refusal the whole book arrives with one event for the shelf, not one per chapter.
    await(AppDb::run([](QSqlDatabase &db) { SqlUtils::exec(db, QStringLiteral("DROP TRIGGER refuse_third")); }));
    // Made only now, so that the book event of the failed import is not counted.
    EventRecorder events;
    await(OvFileUtils::importOvFile(path));
    events.settle();
    QCOMPARE(events.events().size(), 1);
    QCOMPARE(events.count<EventBookAdd>(), 1);
    // The book left by the failed import, then the second book, its volume, its four chapters and
    // its note: 8 lines.
    QCOMPARE(dump().size(), 1 + 1 + 1 + 4 + 1);
}

void TestOvFileUtils::statisticsAreThoseOfTheTextSaves()
{
    // Today's row as the chapters' saves one by one leave it: every chapter in the totals, only the changes of
    // at most the input limit as input; related notes count nowhere.
    const QString longText = QString(StatHelper::inputLimit + 5, QChar(u'长'));
    const QString chapters = QStringLiteral("书名：书\n作者：人\n标签：签\n卷 | 短\n　　五个字短章。\n卷 | 长\n")
        + longText + QStringLiteral("\n | 又短\n三个字");
    const QString path = archive(QStringLiteral("书.ov"));
    // The note is as long as the long chapter, so counting it would plainly show in the totals.
    QVERIFY(ZipWriter::write(
        path, {ZipWriter::text(body, chapters), ZipWriter::text(notes, QStringLiteral(" | 注\n") + longText)}));
    // The row's date is the start of the day of this moment, so the same number goes into
    // dayStart() below.
    TimeUtils::setFixedNow(1700000000123);
    await(OvFileUtils::importOvFile(path));

    const QStringList stats = await(AppDb::run([](QSqlDatabase &db) {
        return selectRows(db,
            QStringLiteral(
                "SELECT date, wordsTxtTotal, wordsAllTotal, wordsTxtInput, wordsAllInput, sync FROM tb_stat"));
    }));
    const qint64 today = TimeUtils::dayStart(1700000000123);
    const qint64 longWords = StatHelper::inputLimit + 5;
    // The short chapter has 5 characters, or 6 with its full stop, and the last one has 3 either
    // way. The input columns hold just these two, 5 + 3 = 8 and 6 + 3 = 9, because the long
    // chapter is 5 over the input limit; the totals take it in as well.
    QCOMPARE(stats,
        QStringList{QStringLiteral("%1|%2|%3|8|9|add").arg(today).arg(5 + longWords + 3).arg(6 + longWords + 3)});
}

void TestOvFileUtils::cancelDoesNothing()
{
    // No file is picked, so the import stops after the picker: no loading notice, no message and
    // no rows.
    await(OvFileUtils::importOvFileBySelect());
    QCOMPARE(m_ui->log(), QStringList({QStringLiteral("pick:选择备份文件")}));
    QCOMPARE(dump(), QStringList());

    // A file that is not an archive at all reports the reader's description.
    const QString path = archive(QStringLiteral("假.ov"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("书名：假\n作者：人\n标签：签\n");
    // Closing writes out what is still buffered, so the import finds the whole content on disk.
    file.close();
    m_ui->bridge().pickedFile = path;
    await(OvFileUtils::importOvFileBySelect());
    QVERIFY2(m_ui->log().last().startsWith(QStringLiteral("message:导入失败|无法读取压缩文件“假.ov”")),
        qPrintable(m_ui->log().last()));
    // The content would be a valid header, but it is not looked at unless it comes out of an
    // archive.
    QCOMPARE(dump(), QStringList());
}

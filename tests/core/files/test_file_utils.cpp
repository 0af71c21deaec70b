/*
 * Tests the path, file-name and saving helpers on real files below a TestEnv root that is made
 * anew for each test. Saving through a dialog is driven by a scripted FileDialogService registered
 * in PlatformServices, while UiRecorder logs the toasts that the code under test raises. Name
 * rules and path rules are table driven through the _data slots. Failures are provoked with a
 * regular file standing where a folder is needed, or with a tiny mounted disk that is full or
 * read-only, and the tests then check the wording shown to the user.
 */
#include "test_file_utils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QTest>
#include <QTranslator>

#include "core/utils/file_error_utils.h"
#include "core/utils/file_utils.h"
#include "core/utils/path_utils.h"
#include "platform/file_dialog_service.h"
#include "platform/platform_services.h"
#include "support/tmpfs_mount.h"

namespace {

// The marker text tells a file that cannot be opened from one that is empty, so a comparison with
// empty content cannot pass by accident.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Creates the parent folders first and replaces old content. It must return void, because QVERIFY
// leaves the function with a bare return.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Answers the save dialog from a script.
class ScriptedDialogs final : public FileDialogService
{
public:
    // Empty stands for a cancelled dialog; a test sets a path here to play the user's choice.
    std::optional<QString> answer;
    // Grows by three strings per savePath() call: name, extension and MIME type, in that order.
    QStringList asked;

    QCoro::Task<std::optional<QString>> openFile(QString, QStringList) override { co_return std::nullopt; }
    QCoro::Task<std::optional<QString>> openImage(QString) override { co_return std::nullopt; }
    QCoro::Task<std::optional<QString>> savePath(QString name, QString extension, QString mime) override
    {
        asked << name << extension << mime;
        // Returns a fresh optional built from the member, so the answer is still there for the
        // next call.
        co_return std::optional<QString>(answer);
    }
};

} // namespace

// The environment has to stand before anything else is set up, and cleanup() takes things down in
// the reverse order.
void TestFileUtils::init()
{
    m_env = std::make_unique<TestEnv>();
    m_ui = std::make_unique<UiRecorder>();
}

void TestFileUtils::cleanup()
{
    // The service registry outlives the test object's members, so a scripted dialog left in it
    // would answer in the next test.
    PlatformServices::remove<FileDialogService>();
    m_ui.reset();
    m_env.reset();
}

void TestFileUtils::foldersFollowTheEnvironment()
{
    QCOMPARE(PathUtils::appDir(), QDir(m_env->dataHome()).filePath(QStringLiteral("com.zqp.plumeonotes")));
    QCOMPARE(PathUtils::tempDir(), QDir(m_env->root()).filePath(QStringLiteral("tmp/com.zqp.plumeonotes")));
    // Neither is created by init.
    QVERIFY(!QFileInfo::exists(PathUtils::tempDir()));
}

// The extension runs from the last dot of the last path component, includes the dot and keeps its
// case. A dot that begins the name does not count, while a trailing dot gives "." alone.
void TestFileUtils::getExtension_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("extension");
    QTest::newRow("plain") << QStringLiteral("/a/备份.ov") << QStringLiteral(".ov");
    QTest::newRow("capitals kept") << QStringLiteral("/a/备份.OV") << QStringLiteral(".OV");
    QTest::newRow("last dot only") << QStringLiteral("book.tar.gz") << QStringLiteral(".gz");
    QTest::newRow("none") << QStringLiteral("/a/备份") << QString();
    QTest::newRow("dot in the folder only") << QStringLiteral("/a.ov/备份") << QString();
    QTest::newRow("leading dot is a name") << QStringLiteral("/a/.ov") << QString();
    QTest::newRow("trailing dot") << QStringLiteral("a.") << QStringLiteral(".");
}

void TestFileUtils::getExtension()
{
    QFETCH(QString, file);
    QFETCH(QString, extension);
    QCOMPARE(PathUtils::getExtension(file), extension);
}

// The rows fix a test on the text alone: an empty path or one that starts with "http" is not
// local, and anything else is, whether or not such a file exists.
void TestFileUtils::isLocalFile_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("local");
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("https") << QStringLiteral("https://example.org/a.png") << false;
    QTest::newRow("http") << QStringLiteral("http://example.org/a.png") << false;
    QTest::newRow("any http prefix") << QStringLiteral("httpfoo") << false;
    QTest::newRow("absolute file") << QStringLiteral("/home/a/cover.png") << true;
    QTest::newRow("relative file") << QStringLiteral("cover/a.png") << true;
}

void TestFileUtils::isLocalFile()
{
    QFETCH(QString, path);
    QFETCH(bool, local);
    QCOMPARE(PathUtils::isLocalFile(path), local);
}

// The rows fix four rules: reserved characters become their full-width forms, each control
// character becomes one blank, leading dots become full-width, and the result is cut to the byte
// limit without splitting a visible character. An empty name gets a fixed placeholder.
void TestFileUtils::toValidFileName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");

    // 100 characters take 300 bytes, so the cut leaves 80 of them, which is exactly 240 bytes.
    const QString longName = QString(100, QChar(0x957F)); // 长, three UTF-8 bytes each
    // 79 characters take 237 bytes, which leaves room for three more bytes in the accent row.
    const QString ideographs79 = QString(79, QChar(0x957F));
    QTest::newRow("unchanged") << QStringLiteral("第一章 开始 ") << QStringLiteral("第一章 开始 ");
    QTest::newRow("slash and colon") << QStringLiteral("上/下:篇") << QStringLiteral("上／下：篇");
    QTest::newRow("all nine") << QStringLiteral("<>\\/|:\"*?") << QStringLiteral("＜＞＼／｜：＂＊？");
    QTest::newRow("line break alone") << QStringLiteral("\n") << QStringLiteral(" ");
    QTest::newRow("CR LF is two blanks") << QStringLiteral("a\r\nb") << QStringLiteral("a  b");
    QTest::newRow("empty") << QString() << QStringLiteral("未知");
    QTest::newRow("too long, cut at 240 bytes") << longName << QString(80, QChar(0x957F));
    // Each emoji takes four bytes in UTF-8 and two UTF-16 units. With the leading "a", 59 of them
    // make 1 + 236 = 237 bytes; a 60th would reach 241, so it is dropped whole instead of leaving
    // half a pair.
    QTest::newRow("surrogate pairs stay whole") << QStringLiteral("a") + QString(QStringLiteral("😀")).repeated(70)
                                                << QStringLiteral("a") + QString(QStringLiteral("😀")).repeated(59);
    // Names that would make a hidden file, "." or "..", or a name the file system cuts short.
    QTest::newRow("two dots") << QStringLiteral("..") << QStringLiteral("．．");
    QTest::newRow("three dots") << QStringLiteral("...") << QStringLiteral("．．．");
    QTest::newRow("book of two dots, no author") << QStringLiteral(".. - ") << QStringLiteral("．． - ");
    // Only the dots at the start are replaced; those in the middle and at the end stay as they
    // are.
    QTest::newRow("leading dot only") << QStringLiteral(".书.名.") << QStringLiteral("．书.名.");
    QTest::newRow("U+0000") << QStringLiteral("上") + QChar(u'\0') + QStringLiteral("下") << QStringLiteral("上 下");
    QTest::newRow("tab, escape and delete") << QStringLiteral("a\tb\x1b\x7f") << QStringLiteral("a b  ");
    // After 237 bytes "x" makes 238. The "e" alone would still fit, but with its two-byte accent
    // it reaches 241, so both go, and "z" is not pulled forward into the gap.
    QTest::newRow("accent stays with its letter")
        << ideographs79 + QStringLiteral("xe\u0301z") << ideographs79 + QStringLiteral("x");
}

void TestFileUtils::toValidFileName()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    const QString valid = FileUtils::toValidFileName(name);
    QCOMPARE(valid, expected);
    // The limit counts UTF-8 bytes, not characters, and leaves out the extension: a full 240-byte
    // name plus ".txt" is 244 bytes, still below the 255 that common Linux file systems allow.
    QVERIFY(valid.toUtf8().size() <= FileUtils::maxFileNameBytes);
    // Whatever came in, the name saves.
    const QString path
        = FileUtils::saveTxtFile(QDir(m_env->root()).filePath(QStringLiteral("out")), name, QStringLiteral("正文"));
    QVERIFY(!path.isEmpty());
    // Compares the name read back from the returned path, so a slash that survived would show up
    // as a subfolder and a shorter name.
    QCOMPARE(QFileInfo(path).fileName(), expected + QStringLiteral(".txt"));
    QCOMPARE(readAll(path), QStringLiteral("正文").toUtf8());
}

void TestFileUtils::saveTxtFileWritesUnderTheFolderItself()
{
    // The temp folder does not exist yet, so saving has to create it.
    const QString path
        = FileUtils::saveTxtFile(PathUtils::tempDir(), QStringLiteral("上/下"), QStringLiteral("一\n二"));
    QCOMPARE(path, QDir(PathUtils::tempDir()).filePath(QStringLiteral("上／下.txt")));
    // The exact bytes show UTF-8 without a byte order mark and a line feed that is left alone.
    QCOMPARE(readAll(path), QByteArray("\xe4\xb8\x80\n\xe4\xba\x8c"));
    // One entry means that the slash made no subfolder and that no helper file was left behind.
    QCOMPARE(QDir(PathUtils::tempDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 1);

    // Replacing keeps one file with the new text.
    QCOMPARE(FileUtils::saveTxtFile(PathUtils::tempDir(), QStringLiteral("上/下"), QStringLiteral("新")), path);
    QCOMPARE(readAll(path), QStringLiteral("新").toUtf8());

    // A folder that cannot exist (under a regular file) gives "" instead of failing.
    const QString blocker = QDir(m_env->root()).filePath(QStringLiteral("blocker"));
    writeFile(blocker, "x");
    QCOMPARE(
        FileUtils::saveTxtFile(blocker + QStringLiteral("/sub"), QStringLiteral("a"), QStringLiteral("b")), QString());
}

void TestFileUtils::copyCreatesFoldersAndReplaces()
{
    const QString source = QDir(m_env->root()).filePath(QStringLiteral("src.png"));
    // 3 MiB of one letter, 3145728 bytes, so the copy is checked on more than a small file.
    writeFile(source, QByteArray(3 << 20, 'p'));
    const QString target = QDir(PathUtils::appDir()).filePath(QStringLiteral("cover/deep/a.png"));
    QCOMPARE(FileUtils::copy(source, target), target);
    QCOMPARE(readAll(target), QByteArray(3 << 20, 'p'));

    // Much shorter than the first content: if the target were overwritten without being truncated,
    // the old tail would remain.
    writeFile(source, "second");
    QCOMPARE(FileUtils::copy(source, target), target);
    QCOMPARE(readAll(target), QByteArray("second"));

    // A missing source gives an empty path and must leave the existing target alone, so the target
    // may not be removed before the source is known to be readable.
    QCOMPARE(FileUtils::copy(source + QStringLiteral(".missing"), target), QString());
    QCOMPARE(readAll(target), QByteArray("second"));
}

void TestFileUtils::createFileReplacesOrSaysWhy()
{
    const QString path = QDir(PathUtils::tempDir()).filePath(QStringLiteral("update/updateFile.dmg"));
    FileResult made = await(FileUtils::createFile(path));
    QVERIFY2(made.isOk(), qPrintable(made.error));
    QVERIFY(QFileInfo(path).isFile());
    // Gives the file eight bytes, so that the size of 0 below proves the second call emptied it.
    writeFile(path, "old part");
    made = await(FileUtils::createFile(path));
    QVERIFY(made.isOk());
    QCOMPARE(QFileInfo(path).size(), 0);

    const QString blocker = QDir(m_env->root()).filePath(QStringLiteral("blocker"));
    writeFile(blocker, "x");
    const FileResult failed = await(FileUtils::createFile(blocker + QStringLiteral("/a.bin")));
    QVERIFY(!failed.isOk());
    // The reason must name the place that failed, not merely say that something did.
    QVERIFY2(failed.error.contains(QStringLiteral("blocker")), qPrintable(failed.error));
}

void TestFileUtils::saveToPickedPlace()
{
    auto dialogs = std::make_shared<ScriptedDialogs>();
    PlatformServices::put<FileDialogService>(dialogs);

    // Cancelled: nothing written, nothing said.
    QVERIFY(!await(FileUtils::saveTxtFileToPickDir(QStringLiteral("书/名"), QStringLiteral("文"))).has_value());
    // The name is cleaned before the dialog sees it, so the user is offered a name that can be
    // saved; the extension is passed without its dot.
    QCOMPARE(dialogs->asked,
        QStringList({QStringLiteral("书／名.txt"), QStringLiteral("txt"), QStringLiteral("text/plain")}));
    QVERIFY(m_ui->log().isEmpty());

    // The folder "picked" does not exist yet; saving to a chosen place creates it.
    const QString chosen = QDir(m_env->root()).filePath(QStringLiteral("picked/书.txt"));
    dialogs->answer = chosen;
    QCOMPARE(await(FileUtils::saveTxtFileToPickDir(QStringLiteral("书"), QStringLiteral("全文"))),
        std::optional<QString>(chosen));
    QCOMPARE(readAll(chosen), QStringLiteral("全文").toUtf8());
    // A single entry also confirms that the cancelled attempt above left no toast.
    QCOMPARE(m_ui->log(), QStringList({QStringLiteral("toast:保存成功")}));

    // A place that cannot be written is not reported as saved.
    const QString blocker = QDir(m_env->root()).filePath(QStringLiteral("blocker"));
    writeFile(blocker, "x");
    dialogs->answer = blocker + QStringLiteral("/书.txt");
    QVERIFY(!await(FileUtils::saveTxtFileToPickDir(QStringLiteral("书"), QStringLiteral("全文"))).has_value());
    QCOMPARE(m_ui->log().size(), 2);
    QVERIFY2(m_ui->log().last().startsWith(QStringLiteral("toast:保存失败：")), qPrintable(m_ui->log().last()));

    // A place the file system would take for another (cut at a U+0000) is not reported as saved either.
    dialogs->answer = QDir(m_env->root()).filePath(QStringLiteral("picked/书") + QChar(u'\0') + QStringLiteral(".txt"));
    // System calls end a path at the zero character, so without a check the text would land in a
    // file named only "书", which the existence test below rules out.
    QVERIFY(!await(FileUtils::saveTxtFileToPickDir(QStringLiteral("书"), QStringLiteral("全文"))).has_value());
    QVERIFY2(m_ui->log().last().startsWith(QStringLiteral("toast:保存失败：")), qPrintable(m_ui->log().last()));
    QVERIFY(!QFileInfo::exists(QDir(m_env->root()).filePath(QStringLiteral("picked/书"))));
    QCOMPARE(m_ui->log().size(), 3);
}

void TestFileUtils::reasonsReadTheSameInEitherLanguage()
{
    const QString folder = m_env->root();
    const QString missing = QDir(folder).filePath(QStringLiteral("无此文件.txt"));
    // Opens a folder and a missing file, both bound to fail, and returns the user texts made from
    // their errors. New QFile objects are used on every call, so the messages come out in the
    // language in force at that moment.
    const auto reasons = [&] {
        QFile dir(folder);
        QFile none(missing);
        const bool opened = dir.open(QIODevice::ReadOnly) || none.open(QIODevice::ReadOnly);
        // The marker "opened" makes the comparison fail visibly if either open succeeds after all.
        return QStringList{opened ? QStringLiteral("opened") : FileErrorUtils::reason(dir.errorString()),
            FileErrorUtils::reason(none.errorString()),
            FileErrorUtils::describe(QStringLiteral("无法读取"), missing, none.errorString())};
    };
    const QStringList expected{QStringLiteral("这是一个文件夹，不是文件"), QStringLiteral("文件或文件夹不存在"),
        QStringLiteral("无法读取“无此文件.txt”：文件或文件夹不存在")};
    QCOMPARE(reasons(), expected);

    // The program loads Qt's own Chinese messages: they read the same.
    QTranslator chinese;
    if (!chinese.load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QSKIP("Qt's Chinese messages are not installed here");
    QCoreApplication::installTranslator(&chinese);
    QFile dir(folder);
    QVERIFY(!dir.open(QIODevice::ReadOnly));
    // Shows that the translator really is in use; otherwise the second comparison would only
    // repeat the first one in English.
    QVERIFY2(!dir.errorString().contains(QStringLiteral("directory")), qPrintable(dir.errorString()));
    // The reasons must be collected while the translator is installed; the comparison can wait
    // until it is removed.
    const QStringList translated = reasons();
    QCoreApplication::removeTranslator(&chinese);
    QCOMPARE(translated, expected);
}

// The first column picks the set-up branch in the test and the second is the end of the expected
// toast. The two read-only rows differ because a new file is refused by the disk, while an
// existing one is reported as not writable itself.
void TestFileUtils::unwritablePlaceIsToldInChinese_data()
{
    QTest::addColumn<QString>("place");
    QTest::addColumn<QString>("reason");
    QTest::newRow("read-only disk") << "read-only"
                                    << "所在的磁盘只允许读取";
    QTest::newRow("existing file on a read-only disk") << "read-only existing"
                                                       << "文件不允许写入";
    QTest::newRow("a folder in the file's place") << "folder"
                                                  << "这是一个文件夹，不是文件";
    QTest::newRow("a full disk") << "full"
                                 << "磁盘空间不足";
}

void TestFileUtils::unwritablePlaceIsToldInChinese()
{
    QFETCH(QString, place);
    QFETCH(QString, reason);
    auto dialogs = std::make_shared<ScriptedDialogs>();
    PlatformServices::put<FileDialogService>(dialogs);
    // A separate disk of 256 KiB (262144 bytes) can be filled or made read-only without touching
    // the rest of the environment. Where mounting is not possible the row is skipped, not failed.
    TmpfsMount disk(QDir(m_env->root()).filePath(QStringLiteral("disk")), 256 * 1024);
    if (!disk.isMounted())
        QSKIP(qPrintable(disk.why()));
    const QString target = QDir(disk.path()).filePath(QStringLiteral("书.txt"));
    // The old file has to be written before the disk is remounted, since nothing can be created on
    // it afterwards.
    if (place == u"read-only existing")
        writeFile(target, "旧");
    // The prefix matches both read-only rows; the folder row puts a folder at the target path
    // itself, and the remaining row uses up the space.
    if (place.startsWith(QLatin1String("read-only")))
        QVERIFY(disk.remountReadOnly());
    else if (place == u"folder")
        QVERIFY(QDir().mkpath(target));
    else
        QVERIFY(disk.fill());

    dialogs->answer = target;
    QVERIFY(!await(FileUtils::saveTxtFileToPickDir(QStringLiteral("书"), QStringLiteral("全文"))).has_value());
    // The file by its name, the reason in plain Chinese; the system's words and the path go to the log only.
    QCOMPARE(m_ui->log(), QStringList{QStringLiteral("toast:保存失败：无法写入文件“书.txt”：") + reason});
}

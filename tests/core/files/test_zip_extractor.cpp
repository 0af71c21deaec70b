/*
 * Tests unpacking of zip archives that ZipWriter builds inside the test environment. Some tests go
 * through FileUtils::unzip(), others call ZipExtractor directly to set small limits. The result is
 * judged by listing the whole folder tree and comparing it with the expected paths, so unwanted
 * files show up as well as lacking ones. Covered are ordinary archives, entries that point outside
 * the target folder, archives that are too large or too crowded, and damaged input.
 */
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRandomGenerator>
#include <QTest>

#include "core/utils/file_utils.h"
#include "core/utils/zip_extractor.h"
#include "support/zip_writer.h"
#include "test_file_utils.h"

namespace {

// Every path under root, relative to it, sorted; links are listed with a trailing "@".
QStringList tree(const QString &root)
{
    // Hidden and System are included so that dot files and links with no target are listed too.
    // Links are not followed, so nothing behind them appears.
    QStringList paths;
    QDirIterator it(
        root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QString relative = QDir(root).relativeFilePath(it.filePath());
        paths << (it.fileInfo().isSymLink() ? relative + QLatin1Char('@') : relative);
    }
    // The iterator promises no order, so the list is sorted to make it comparable.
    paths.sort();
    return paths;
}

// The marker keeps a missing file distinct from an empty one.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

void TestZipExtractor::init()
{
    m_env = std::make_unique<TestEnv>();
}

void TestZipExtractor::cleanup()
{
    m_env.reset();
}

void TestZipExtractor::unpacksFilesAndFolders()
{
    const QString archive = QDir(m_env->root()).filePath(QStringLiteral("a.ov"));
    // The archive mixes the cases that matter: a plain file, an empty folder, a file whose parent
    // folder has no entry of its own, and a name that starts with "./".
    QVERIFY(ZipWriter::write(archive,
        {ZipWriter::text(QStringLiteral("正文.txt"), QStringLiteral("书名：甲")),
            ZipWriter::folder(QStringLiteral("空/")),
            ZipWriter::file(QStringLiteral("图/封面.png"), QByteArray(200000, 'c')),
            ZipWriter::text(QStringLiteral("./作品相关.txt"), QStringLiteral(" | 人物"))}));
    // Neither "import" nor "1" exists yet, so unpacking has to create both.
    const QString folder = QDir(m_env->root()).filePath(QStringLiteral("import/1"));
    const FileResult result = await(FileUtils::unzip(archive, folder));
    QVERIFY2(result.isOk(), qPrintable(result.error));
    // The order follows the character codes. The "./" is gone, the parent of the picture was
    // created, and the empty folder was kept.
    QCOMPARE(tree(folder),
        QStringList({QStringLiteral("作品相关.txt"), QStringLiteral("图"), QStringLiteral("图/封面.png"),
            QStringLiteral("正文.txt"), QStringLiteral("空")}));
    QCOMPARE(readAll(folder + QStringLiteral("/正文.txt")), QStringLiteral("书名：甲").toUtf8());
    QCOMPARE(readAll(folder + QStringLiteral("/图/封面.png")), QByteArray(200000, 'c'));
}

void TestZipExtractor::writesNothingOutsideTheFolder()
{
    // The target lies two levels below "box", so that entries which climb out still land where the
    // tree listing sees them: "../escaped.txt" would end up in "box/import" and
    // "a/../../../escaped2.txt" in "box" itself.
    const QString root = QDir(m_env->root()).filePath(QStringLiteral("box"));
    const QString folder = root + QStringLiteral("/import/1");
    const QString archive = QDir(m_env->root()).filePath(QStringLiteral("evil.ov"));
    QVERIFY(ZipWriter::write(archive,
        {
            ZipWriter::text(QStringLiteral("../escaped.txt"), QStringLiteral("x")),
            ZipWriter::text(QStringLiteral("a/../../../escaped2.txt"), QStringLiteral("x")),
            ZipWriter::text(root + QStringLiteral("/absolute.txt"), QStringLiteral("x")),
            ZipWriter::symlink(QStringLiteral("link"), root.toUtf8()),
            ZipWriter::text(QStringLiteral("link/through.txt"), QStringLiteral("x")),
            ZipWriter::symlink(QStringLiteral("正文.txt"), QByteArrayLiteral("/etc/passwd")),
            ZipWriter::text(QStringLiteral("a/../inside.txt"), QStringLiteral("kept")),
        }));
    QDir().mkpath(folder);

    // Entries that lead outside are skipped and do not fail the archive, so the result is still a
    // success.
    const FileResult result = await(FileUtils::unzip(archive, folder));
    QVERIFY2(result.isOk(), qPrintable(result.error));
    // Only the one entry that stays inside is written; no link is created.
    QCOMPARE(tree(root),
        QStringList({QStringLiteral("import"), QStringLiteral("import/1"), QStringLiteral("import/1/inside.txt"),
            QStringLiteral("import/1/link"), QStringLiteral("import/1/link/through.txt")}));
    QVERIFY(!QFileInfo(folder + QStringLiteral("/link")).isSymLink());
    QCOMPARE(readAll(folder + QStringLiteral("/inside.txt")), QByteArray("kept"));
    QVERIFY(!QFileInfo::exists(QDir(m_env->root()).filePath(QStringLiteral("escaped.txt"))));

    // An empty path means the entry is refused. This holds for climbing out, for absolute names
    // and for the parent folder itself, while "1/../x" resolves to a place inside and is accepted.
    QCOMPARE(ZipExtractor::targetPath(folder, QStringLiteral("../x")), QString());
    QCOMPARE(ZipExtractor::targetPath(folder, QStringLiteral("/x")), QString());
    QCOMPARE(ZipExtractor::targetPath(folder, QStringLiteral("..")), QString());
    QCOMPARE(ZipExtractor::targetPath(folder, QStringLiteral("1/../x")), folder + QStringLiteral("/x"));
    // A sibling folder whose name starts like ours is outside too.
    QCOMPARE(ZipExtractor::targetPath(folder, QStringLiteral("../1x/y")), QString());
}

void TestZipExtractor::refusesArchivesBeyondTheLimits()
{
    const QString archive = QDir(m_env->root()).filePath(QStringLiteral("bomb.ov"));
    // 4 MiB of zeros packs into a few kilobytes.
    QVERIFY(ZipWriter::write(archive, {ZipWriter::file(QStringLiteral("正文.txt"), QByteArray(4 << 20, '\0'))}));
    // Makes sure the archive itself is small, so a refusal can only come from the unpacked size.
    QVERIFY(QFileInfo(archive).size() < 64 * 1024);
    const QString folder = QDir(m_env->root()).filePath(QStringLiteral("out"));

    // The limit is 1048576 bytes and the entry unpacks to 4194304, four times as much.
    const FileResult big = ZipExtractor(1 << 20).extract(archive, folder);
    QVERIFY(!big.isOk());
    QVERIFY2(big.error.contains(QStringLiteral("过大")), qPrintable(big.error));
    // Nothing may remain of the entry that broke the limit, not even a partial file.
    QCOMPARE(tree(folder), QStringList());

    QList<ZipWriter::Entry> many;
    // Six tiny entries against a limit of five: the byte limit is nowhere near, so only the count
    // can be the cause.
    for (int i = 0; i < 6; ++i)
        many << ZipWriter::text(QStringLiteral("%1.txt").arg(i), QStringLiteral("x"));
    QVERIFY(ZipWriter::write(archive, many));
    const FileResult crowded = ZipExtractor(1 << 20, 5).extract(archive, folder);
    QVERIFY(!crowded.isOk());
    QVERIFY2(crowded.error.contains(QStringLiteral("过多")), qPrintable(crowded.error));
    // Refused from the archive's directory, before the first entry is written.
    QCOMPARE(tree(folder), QStringList());
    // Listing applies the same entry limit as extracting.
    QVERIFY(!ZipExtractor(1 << 20, 5).list(archive).isOk());

    // The limit is inclusive: six entries pass with a limit of six.
    QVERIFY(ZipExtractor(1 << 20, 6).extract(archive, folder).isOk());
}

void TestZipExtractor::brokenArchiveSaysWhy()
{
    const QString folder = QDir(m_env->root()).filePath(QStringLiteral("out"));
    const QString notZip = QDir(m_env->root()).filePath(QStringLiteral("plain.ov"));
    QFile file(notZip);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("书名：这不是压缩文件\n");
    // Closing flushes the text to disk before unzip() opens the file.
    file.close();

    const FileResult plain = await(FileUtils::unzip(notZip, folder));
    QVERIFY(!plain.isOk());
    // The message names the file, so the user can tell which archive was not readable.
    QVERIFY2(plain.error.contains(QStringLiteral("plain.ov")), qPrintable(plain.error));

    const FileResult missing = await(FileUtils::unzip(notZip + QStringLiteral(".gone"), folder));
    QVERIFY(!missing.isOk());
    QVERIFY2(missing.error.contains(QStringLiteral("不存在")), qPrintable(missing.error));

    // A damaged entry (flipped bytes inside the packed data) fails instead of leaving garbage.
    const QString archive = QDir(m_env->root()).filePath(QStringLiteral("damaged.ov"));
    QByteArray noise(8000, '\0');
    // The fixed seed gives the same bytes on every run. Random bytes hardly compress, so the
    // packed data stays near 8000 bytes and the offsets changed below fall well inside it, not in
    // a header.
    QRandomGenerator random(42);
    for (char &c : noise)
        c = char(random.bounded(256));
    QVERIFY(ZipWriter::write(archive, {ZipWriter::file(QStringLiteral("正文.txt"), noise)}));
    QFile damaged(archive);
    QVERIFY(damaged.open(QIODevice::ReadWrite));
    QByteArray bytes = damaged.readAll();
    // Changes 30 bytes; XOR with a value other than zero alters each of them for certain.
    for (int i = 2000; i < 2030; ++i)
        bytes[i] = char(bytes[i] ^ 0x5A);
    // Reading left the position at the end, so without this the changed bytes would be appended
    // and the intact archive would remain in front.
    damaged.seek(0);
    damaged.write(bytes);
    damaged.close();
    // Uses a folder of its own, "out2", so nothing from the earlier attempts can influence the
    // check.
    const FileResult corrupt = await(FileUtils::unzip(archive, folder + QStringLiteral("2")));
    QVERIFY(!corrupt.isOk());
    QVERIFY(!QFileInfo::exists(folder + QStringLiteral("2/正文.txt")));
}

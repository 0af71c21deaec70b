/*
 * Checks the fallback that writes an article's text to a plain file: which of three candidate
 * folders takes it, how a taken name is avoided, and that each written path is handed out once.
 * Before each test, init points HOME, the preferences file and the clock at values of its own, and
 * cleanup undoes this. The file names the tests expect are built from that fixed time.
 */
#include "test_article_rescue.h"

#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTest>

#include "core/helper/article_rescue.h"
#include "core/setting/sp_utils.h"
#include "core/utils/path_utils.h"
#include "core/utils/time_utils.h"

namespace {

// A file that cannot be opened gives a null string, so a comparison with expected text fails
// instead of stopping the test.
QString contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The parent folders are made first, because opening a file for writing does not create them. The
// result is true when every byte was accepted.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

void TestArticleRescue::init()
{
    m_env = std::make_unique<TestEnv>();
    // Kept before the next line overwrites it, since cleanup needs the old value.
    m_home = qgetenv("HOME");
    qputenv("HOME", QDir(m_env->root()).filePath(QStringLiteral("home")).toUtf8());
    PathUtils::init();
    SpUtils::init(QDir(m_env->root()).filePath(QStringLiteral("preferences.json")));
    // The tests expect "2024-05-06 100000" in file names. With the clock fixed, two writes in a
    // row also share a name and must be told apart by number.
    TimeUtils::setFixedNow(QDateTime(QDate(2024, 5, 6), QTime(10, 0, 0)).toMSecsSinceEpoch());
}

void TestArticleRescue::cleanup()
{
    TimeUtils::setClock({});
    qputenv("HOME", m_home);
    m_env.reset();
    // The paths are worked out again last, when HOME has its old value back.
    PathUtils::init();
}

void TestArticleRescue::textGoesToANewFileInTheFirstFolderThatTakesIt_data()
{
    // The number of leading folders made unusable, which is also the index of the folder that
    // should take the file: 1 means folders.at(1).
    QTest::addColumn<int>("blocked");
    QTest::addColumn<bool>("byLink");
    QTest::newRow("the data folder") << 0 << false;
    QTest::newRow("the home folder when the data folder takes nothing") << 1 << false;
    QTest::newRow("the home folder when the data folder's leads to another user's") << 1 << true;
    QTest::newRow("the temporary folder when neither does") << 2 << false;
    QTest::newRow("nowhere") << 3 << false;
}

void TestArticleRescue::textGoesToANewFileInTheFirstFolderThatTakesIt()
{
    QFETCH(int, blocked);
    QFETCH(bool, byLink);
    const QStringList folders = ArticleRescue::folders();
    QCOMPARE(folders.size(), 3);
    QCOMPARE(folders.at(0), QDir(PathUtils::appDir()).filePath(ArticleRescue::folderName));
    // A file in a folder's place: nothing can be written there, root or not. A link to another user's folder is
    // not followed.
    const QString elsewhere = QDir(m_env->root()).filePath(QStringLiteral("elsewhere"));
    for (int i = 0; i < blocked; ++i) {
        if (byLink) {
            // Without root the chown below would fail, so this row is skipped, not failed.
            if (::geteuid() != 0)
                QSKIP("giving a folder to another user needs root");
            // The link needs its parent folder to exist, but its own place must still be free.
            QVERIFY(QDir().mkpath(elsewhere) && QDir().mkpath(QFileInfo(folders.at(i)).absolutePath()));
            QCOMPARE(::chown(elsewhere.toLocal8Bit().constData(), 65534, 65534), 0);
            QVERIFY(QFile::link(elsewhere, folders.at(i)));
        } else {
            QVERIFY(writeFile(folders.at(i), "a file"));
        }
    }
    // Returning here also keeps folders.at(3) from reading past the end of a list of three.
    if (blocked == 3) {
        QCOMPARE(ArticleRescue::write(QStringLiteral("第一章"), QStringLiteral("正文")), QString());
        return;
    }
    // A file of an earlier quit with the very name stays as it is.
    const QString earlier = QDir(folders.at(blocked)).filePath(QStringLiteral("第一章 2024-05-06 100000.txt"));
    QVERIFY(writeFile(earlier, "早先的文字"));

    const QString first = ArticleRescue::write(QStringLiteral("第一章"), QStringLiteral("　　正文\n第二段"));
    const QString second = ArticleRescue::write(QStringLiteral("第一章"), QStringLiteral("另一段"));
    // With this write the folder holds four files, the earlier one and three from here, which the
    // count below relies on.
    const QString odd = ArticleRescue::write(QStringLiteral("../第/二章"), QStringLiteral("x"));
    QCOMPARE(first, QDir(folders.at(blocked)).filePath(QStringLiteral("第一章 2024-05-06 100000 (2).txt")));
    QCOMPARE(second, QDir(folders.at(blocked)).filePath(QStringLiteral("第一章 2024-05-06 100000 (3).txt")));
    QCOMPARE(contentOf(earlier), QStringLiteral("早先的文字"));
    QCOMPARE(contentOf(first), QStringLiteral("　　正文\n第二段"));
    QCOMPARE(contentOf(second), QStringLiteral("另一段"));
    // A name is a file name, never a path.
    QCOMPARE(QFileInfo(odd).absolutePath(), folders.at(blocked));
    // Nothing else is left in the folder (no file under a passing name), and nothing went through a link.
    QCOMPARE(QDir(folders.at(blocked)).entryList(QDir::Files | QDir::Hidden).size(), 4);
    QCOMPARE(QDir(elsewhere).entryList(QDir::Files | QDir::Hidden), QStringList());
    // Only the writer reads the texts.
    QCOMPARE(QFileInfo(first).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
}

void TestArticleRescue::eachFileIsToldOnce()
{
    // Taking the list also empties it. It starts empty here because init gave this test a
    // preferences file of its own.
    QCOMPARE(ArticleRescue::takeUntold(), QStringList());
    const QString first = ArticleRescue::write(QStringLiteral("第一章"), QStringLiteral("一"));
    QVERIFY(!first.isEmpty());
    QCOMPARE(ArticleRescue::takeUntold(), QStringList{first});
    QCOMPARE(ArticleRescue::takeUntold(), QStringList());
    // The next start, with the store read again from its file.
    SpUtils::init(SpUtils::filePath());
    // Still empty after the reload, so what was already told is remembered in the file and not
    // just in memory.
    QCOMPARE(ArticleRescue::takeUntold(), QStringList());
    const QString second = ArticleRescue::write(QStringLiteral("第二章"), QStringLiteral("二"));
    QVERIFY(!second.isEmpty());
    QCOMPARE(ArticleRescue::takeUntold(), QStringList{second});
    QVERIFY(ArticleRescue::noticeText({first, second}).contains(first + QLatin1Char('\n') + second));
}

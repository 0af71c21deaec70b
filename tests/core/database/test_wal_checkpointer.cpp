#include "test_wal_checkpointer.h"

#include <atomic>

#include <QDir>
#include <QFileInfo>
#include <QTest>

#include "core/database/app_db.h"
#include "core/database/article/article.h"
#include "core/database/wal_checkpointer.h"
#include "core/helper/article_helper.h"
#include "support/loop_disk.h"

namespace {

// A chapter of about the given length in one paragraph of prose.
QString chapterText(int characters)
{
    const QString sentence = QStringLiteral("她推开窗，看见远处的山在雨里慢慢变淡，像一幅没有画完的水墨。");
    QString text = QStringLiteral("\u3000\u3000");
    while (text.size() < characters)
        text += sentence;
    return text.left(characters);
}

QString storedText(const QString &id)
{
    const std::optional<Article> article = await(ArticleHelper::queryById(id));
    return article ? article->text : QStringLiteral("<missing>");
}

// The saves in the order a writer types them, one character each in the middle of the chapter, each waited
// for; the number stored before the first failure.
int typeInto(const QString &id, QString &text, int keys)
{
    for (int key = 0; key < keys; ++key) {
        text.insert(text.size() / 2, QChar(0x4E00 + key % 200));
        try {
            await(ArticleHelper::updateText(id, text));
        } catch (const DbError &e) {
            qWarning("key %d not stored: %s", key, e.what());
            return key;
        }
    }
    return keys;
}

// Counts the database thread's reports of a failed copy of the log.
std::atomic<int> s_failedCheckpoints{0};
QtMessageHandler s_previousHandler = nullptr;

void countFailedCheckpoints(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && message.contains(QLatin1String("checkpoint failed")))
        ++s_failedCheckpoints;
    if (s_previousHandler)
        s_previousHandler(type, context, message);
}

} // namespace

void TestWalCheckpointer::init()
{
    m_env = std::make_unique<TestEnv>();
}

void TestWalCheckpointer::cleanup()
{
    await(AppDb::close());
    AppDb::setIdleCheckpointDelay(AppDb::idleCheckpointMs);
    m_env.reset();
}

void TestWalCheckpointer::typingOnASmallDiskStoresEveryKey()
{
    LoopDisk disk(64);
    if (!disk.isMounted())
        QSKIP(qPrintable(disk.skipReason()));
    // Typing without a pause: only commits copy the log.
    AppDb::setIdleCheckpointDelay(3600 * 1000);
    await(AppDb::open(QDir(disk.mountPoint()).filePath(QStringLiteral("ov_database.db"))));
    const std::optional<Article> chapter = await(ArticleHelper::insert(
        ArticleType::chapter, QStringLiteral("第一章"), QStringLiteral("book"), QString(), false));
    QVERIFY(chapter);
    QString text = chapterText(100'000);
    await(ArticleHelper::updateText(chapter->id, text));

    // Room for the chapter's text about a hundred times over, and less than the log may take on a large disk.
    QVERIFY(disk.leaveFree(31'000'000));
    QCOMPARE(typeInto(chapter->id, text, 400), 400);
    QCOMPARE(storedText(chapter->id), text);
}

void TestWalCheckpointer::failedCheckpointIsRetriedOnceSpaceIsFreed()
{
    LoopDisk disk(48);
    if (!disk.isMounted())
        QSKIP(qPrintable(disk.skipReason()));
    AppDb::setIdleCheckpointDelay(3600 * 1000);
    const QString path = QDir(disk.mountPoint()).filePath(QStringLiteral("ov_database.db"));
    await(AppDb::open(path));
    const std::optional<Article> chapter = await(ArticleHelper::insert(
        ArticleType::chapter, QStringLiteral("第一章"), QStringLiteral("book"), QString(), false));
    QVERIFY(chapter);
    // A new long text lives in the log alone: copying it needs the file to grow.
    QString text = chapterText(1'000'000);
    await(ArticleHelper::updateText(chapter->id, text));
    const qint64 fileBefore = QFileInfo(path).size();

    // Something else fills the disk: the next save fails, and so does the pause's copy.
    s_failedCheckpoints = 0;
    s_previousHandler = qInstallMessageHandler(&countFailedCheckpoints);
    QVERIFY(disk.leaveFree(0));
    AppDb::setIdleCheckpointDelay(50);
    QCOMPARE(typeInto(chapter->id, text, 1), 0);
    QTRY_VERIFY_WITH_TIMEOUT(s_failedCheckpoints > 0, 10000);
    qInstallMessageHandler(s_previousHandler);
    QVERIFY(QFileInfo(path).size() < fileBefore + (1 << 20));

    // Room again, and no job issued: the copy is tried again by itself, then typing stores again.
    AppDb::setIdleCheckpointDelay(3600 * 1000);
    disk.unfill();
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(path).size() > fileBefore + (1 << 20), 10000);
    QCOMPARE(typeInto(chapter->id, text, 3), 3);
    QCOMPARE(storedText(chapter->id), text);
}

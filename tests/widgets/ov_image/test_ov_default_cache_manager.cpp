/*
 * Checks the image cache against a local test server and a clock that the tests move by hand. A
 * test puts a reply on the server, asks for its address through fetch() or collectInto(), and then
 * compares the returned paths with the number of requests the server saw: an unchanged count means
 * the file came from the cache. The cache is a single shared instance, so it is reset around each
 * test.
 */
#include "test_ov_default_cache_manager.h"

#include <memory>

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <QTest>

#include "core/utils/task_utils.h"
#include "core/utils/time_utils.h"
#include "support/test_env.h"
#include "support/test_server.h"
#include "widgets/ov_image/ov_default_cache_manager.h"

// Lets a TestReply travel through the QVariant columns of a data-driven test.
Q_DECLARE_METATYPE(TestReply)

namespace {

// One day in milliseconds, 86,400,000. It is 64 bits wide because 31 days, 2,678,400,000, would
// overflow a 32-bit int.
constexpr qint64 day = 24LL * 60 * 60 * 1000;

QByteArray pngBytes(QColor color)
{
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The address and the list are taken by value, since a coroutine may still be running after the
// loop that started it has moved on. The shared pointer keeps the list alive until the last one
// has appended.
QCoro::Task<> collectInto(OvDefaultCacheManager *cache, QUrl url, std::shared_ptr<QList<OvCachedFile>> into)
{
    into->append(co_await cache->getFile(url));
}

// Asks for the instance on each call, so it keeps working after resetInstance(), where a stored
// pointer would not.
OvCachedFile fetch(const QUrl &url)
{
    return await(OvDefaultCacheManager::instance()->getFile(url));
}

} // namespace

void TestOvDefaultCacheManager::init()
{
    m_env = std::make_unique<TestEnv>();
    // Reset after the new environment is in place, so that the next instance is made under it and
    // not under that of the test before.
    OvDefaultCacheManager::resetInstance();
    m_server = std::make_unique<TestServer>();
    TimeUtils::setFixedNow(1700000000000);
}

void TestOvDefaultCacheManager::cleanup()
{
    // The cache goes first, while the server and the folders it works with still exist.
    OvDefaultCacheManager::resetInstance();
    m_server.reset();
    m_env.reset();
}

void TestOvDefaultCacheManager::downloadsEachAddressOnce()
{
    m_server->serveFile(QStringLiteral("/cover.png"), pngBytes(Qt::red));
    const QUrl url = m_server->url(QStringLiteral("/cover.png"));
    OvDefaultCacheManager *cache = OvDefaultCacheManager::instance();

    // Three views asking at once share one download.
    auto results = std::make_shared<QList<OvCachedFile>>();
    // Each call returns without waiting for its download, so all three requests are under way
    // before the first can finish.
    for (int i = 0; i < 3; ++i)
        TaskUtils::fireAndForget(collectInto(cache, url, results), QStringLiteral("test"));
    QTRY_COMPARE(results->size(), 3);
    QCOMPARE(m_server->countTo(QStringLiteral("/cover.png")), 1);
    QVERIFY((*results)[0].isOk());
    QCOMPARE((*results)[1].path, (*results)[0].path);
    QCOMPARE((*results)[2].path, (*results)[0].path);
    QCOMPARE(QImage((*results)[0].path).pixelColor(0, 0), QColor(Qt::red));

    // Later asks, and a new cache over the same folder, read the file.
    QCOMPARE(fetch(url).path, (*results)[0].path);
    // Drops what the instance holds in memory. The request count staying at 1 afterwards shows
    // that the entry was found again on disk.
    OvDefaultCacheManager::resetInstance();
    QCOMPARE(fetch(url).path, (*results)[0].path);
    QCOMPARE(m_server->countTo(QStringLiteral("/cover.png")), 1);

    // A file of the user's own cache, named by a hash of the address.
    const QFileInfo file((*results)[0].path);
    QVERIFY(file.absoluteFilePath().startsWith(QDir(m_env->root()).filePath(QStringLiteral("cache"))));
    QCOMPARE(file.dir().dirName(), QStringLiteral("plumeo_image_cache"));
    QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{64}$")).match(file.fileName()).hasMatch());
}

void TestOvDefaultCacheManager::failedDownloadGivesNoFile_data()
{
    QTest::addColumn<TestReply>("reply");
    QTest::newRow("not found") << TestReply::withStatus(404);
    // The status and the declared type both look right here, so only the content itself can show
    // that this is no picture.
    QTest::newRow("not a picture") << TestReply::withStatus(200, "<html>login</html>", "image/png");
    QTest::newRow("connection closed") << TestReply::closed();
}

void TestOvDefaultCacheManager::failedDownloadGivesNoFile()
{
    QFETCH(TestReply, reply);
    m_server->script(QStringLiteral("/broken.png"), reply, 3);
    const OvCachedFile result = fetch(m_server->url(QStringLiteral("/broken.png")));
    QVERIFY(!result.isOk());
    QVERIFY(!result.error.isEmpty());
    QCOMPARE(OvDefaultCacheManager::instance()->entryCount(), 0);

    // An address that is not on the web has to fail as well, even where it names a local file.
    QVERIFY(!fetch(QUrl(QStringLiteral("file:///etc/passwd"))).isOk());
}

void TestOvDefaultCacheManager::entryGoesStaleAfterThirtyDays()
{
    m_server->serveFile(QStringLiteral("/avatar.png"), pngBytes(Qt::blue));
    const QUrl url = m_server->url(QStringLiteral("/avatar.png"));
    const QString path = fetch(url).path;
    TimeUtils::advance(29 * day);
    QCOMPARE(fetch(url).path, path);
    QCOMPARE(m_server->countTo(QStringLiteral("/avatar.png")), 1);

    // Day 31 since the download. The read on day 29 must not have renewed the entry, or it would
    // now count as 2 days old and the second request would not come. The path stays the same
    // because the file is named after the address.
    TimeUtils::advance(2 * day);
    QCOMPARE(fetch(url).path, path);
    QCOMPARE(m_server->countTo(QStringLiteral("/avatar.png")), 2);

    // Stale again and the address is gone: the old file is still better than nothing.
    TimeUtils::advance(31 * day);
    m_server->script(QStringLiteral("/avatar.png"), TestReply::withStatus(500), 3);
    QCOMPARE(fetch(url).path, path);
}

void TestOvDefaultCacheManager::keepsTheMostRecentlyUsedEntries()
{
    const QByteArray png = pngBytes(Qt::green);
    // Puts the picture on the server before handing out its address, so asking for the same number
    // again later also works.
    auto url = [&](int i) {
        const QString path = QStringLiteral("/p/%1.png").arg(i);
        m_server->serveFile(path, png);
        return m_server->url(path);
    };
    QList<QString> paths;
    for (int i = 0; i < OvDefaultCacheManager::maxEntries; ++i) {
        // One second between fetches gives each entry its own time of use, so the order of
        // eviction is certain.
        TimeUtils::advance(1000);
        paths << fetch(url(i)).path;
        QVERIFY(!paths.last().isEmpty());
    }
    TimeUtils::advance(1000);
    QCOMPARE(fetch(url(0)).path, paths[0]); // used again: now the most recent
    TimeUtils::advance(1000);
    // One entry over the limit. Entry 0 was just used again, which leaves entry 1 as the oldest
    // and the one to go.
    QVERIFY(fetch(url(1000)).isOk());

    OvDefaultCacheManager *cache = OvDefaultCacheManager::instance();
    QCOMPARE(cache->entryCount(), OvDefaultCacheManager::maxEntries);
    QVERIFY(QFile::exists(paths[0]));
    QVERIFY(!QFile::exists(paths[1]));
    QVERIFY(QFile::exists(paths[2]));
    // The folder holds one file more than there are pictures.
    QCOMPARE(QDir(cache->folder()).entryList(QDir::Files).size(), OvDefaultCacheManager::maxEntries + 1);
    // The evicted picture can still be had, at the price of a second download.
    QVERIFY(fetch(url(1)).isOk());
    QCOMPARE(m_server->countTo(QStringLiteral("/p/1.png")), 2);
}

void TestOvDefaultCacheManager::moreDownloadsThanSlotsAllFinish()
{
    // More than the ten download slots: the ones that wait for a slot start when others end.
    const int count = OvDefaultCacheManager::maxDownloads + 5;
    for (int i = 0; i < count; ++i)
        m_server->script(QStringLiteral("/slow/%1.png").arg(i), TestReply::file(pngBytes(Qt::gray)).delayedBy(200));
    OvDefaultCacheManager *cache = OvDefaultCacheManager::instance();
    auto results = std::make_shared<QList<OvCachedFile>>();
    for (int i = 0; i < count; ++i) {
        const QUrl url = m_server->url(QStringLiteral("/slow/%1.png").arg(i));
        TaskUtils::fireAndForget(collectInto(cache, url, results), QStringLiteral("test"));
    }
    QTRY_COMPARE_WITH_TIMEOUT(results->size(), count, 10000);
    for (const OvCachedFile &file : *results)
        QVERIFY(file.isOk());
    QCOMPARE(m_server->requests().size(), count);
}

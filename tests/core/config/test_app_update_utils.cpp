/*
 * Tests the update check, the download with its MD5 comparison and the start of the installer
 * against local test servers. init() replaces the file opener and the dialog opener with lambdas
 * that record into m_opened and m_dialogs, so a test can take the bean that a check offered and
 * hand it to onTapConfirmButton(). Status, progress and the update flag are static in
 * AppUpdateUtils and carry over between tests, so they are put back before each test and data row.
 */
#include "test_app_update_utils.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTest>

#include "core/config/app_utils.h"
#include "core/http/http.h"
#include "support/recording_ui_bridge.h"
#include "support/server_fixture.h"

using namespace std::chrono_literals;

namespace {

const QString kCheckPath = QStringLiteral("/plumeo/app/update/check");

// A file that cannot be opened reads as "<missing>", so it is not mistaken for an empty one in a
// comparison.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

// Defaulted here, where both types that the header only forward-declares are complete for
// unique_ptr.
TestAppUpdateUtils::TestAppUpdateUtils() = default;
TestAppUpdateUtils::~TestAppUpdateUtils() = default;

void TestAppUpdateUtils::init()
{
    m_fixture = std::make_unique<ServerFixture>();
    m_ui = std::make_unique<UiRecorder>();
    m_opened.clear();
    m_dialogs.clear();
    AppUpdateUtils::setFileOpener([this](const QString &path) {
        m_opened << path;
        return true;
    });
    AppUpdateUtils::setDialogOpener([this](const AppUpdateBean &bean) { m_dialogs << bean; });
    // Back to the state of a fresh start.
    await(AppUpdateUtils::check(false));
    AppUpdateUtils::needUpdateApp().set(false);
    // Drops the request made by the check above, so a test sees only its own.
    m_fixture->http().clearRequests();
}

void TestAppUpdateUtils::cleanup()
{
    m_ui.reset();
    m_fixture.reset();
}

// A newer release sets the flag, the latest version clears it and a failure leaves it alone, hence
// one failure row starting from true and one from false. The failure rows publish a newer release
// too, yet expect no dialog.
void TestAppUpdateUtils::checkReportsOutcome_data()
{
    QTest::addColumn<bool>("newer");
    QTest::addColumn<bool>("fails");
    QTest::addColumn<bool>("showResult");
    QTest::addColumn<bool>("flagBefore");
    QTest::addColumn<bool>("flagAfter");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<int>("dialogs");

    QTest::newRow("newer, shown") << true << false << true << false << true << QStringList() << 1;
    QTest::newRow("newer, silent") << true << false << false << false << true << QStringList() << 0;
    QTest::newRow("latest, shown") << false << false << true << true << false
                                   << QStringList{QStringLiteral("toast:当前已是最新版本")} << 0;
    QTest::newRow("latest, silent") << false << false << false << true << false << QStringList() << 0;
    QTest::newRow("failure, shown") << true << true << true << true << true
                                    << QStringList{QStringLiteral("toast:服务器返回错误：HTTP 500")} << 0;
    QTest::newRow("failure, silent") << true << true << false << false << false << QStringList() << 0;
}

void TestAppUpdateUtils::checkReportsOutcome()
{
    QFETCH(bool, newer);
    QFETCH(bool, fails);
    QFETCH(bool, showResult);
    QFETCH(bool, flagBefore);
    QFETCH(bool, flagAfter);
    QFETCH(QStringList, shown);
    QFETCH(int, dialogs);

    TestServer files;
    if (newer)
        m_fixture->app().publishRelease(QStringLiteral("99.0.0"), "new", files);
    if (fails)
        m_fixture->http().script(kCheckPath, TestReply::withStatus(500));
    AppUpdateUtils::needUpdateApp().set(flagBefore);
    // Status and progress start from values that a check must replace, so Ready and 0.0 below
    // prove the reset, in the failure rows as well.
    AppUpdateUtils::status().set(DownloadStatus::Fail);
    AppUpdateUtils::progress().set(0.5);

    await(AppUpdateUtils::check(showResult));
    QCOMPARE(AppUpdateUtils::needUpdateApp().value(), flagAfter);
    QCOMPARE(m_ui->log(), shown);
    QCOMPARE(m_dialogs.size(), dialogs);
    // first() needs a non-empty list, so the version is compared only in the row that expects a
    // dialog.
    if (dialogs)
        QCOMPARE(m_dialogs.first().version, QStringLiteral("99.0.0"));
    QCOMPARE(AppUpdateUtils::status().value(), DownloadStatus::Ready);
    QCOMPARE(AppUpdateUtils::progress().value(), 0.0);
    QCOMPARE(m_fixture->http().lastRequest(kCheckPath).queryValue(QStringLiteral("version")), AppUtils::appVersion());
}

// Follows one good update from check to installer: a tap starts the download, a second tap during
// it is answered with a toast, and the finished file is opened. A further tap after Success opens
// it once more.
void TestAppUpdateUtils::downloadVerifiesThenOpens()
{
    QByteArray file;
    for (int i = 0; i < 200000; ++i)
        file += char('a' + i % 26);
    TestServer files; // another origin: the download must not carry the token
    m_fixture->app().publishRelease(QStringLiteral("99.0.0"), file, files);
    m_fixture->signIn(QStringLiteral("secret-token"));
    await(AppUpdateUtils::check(true));
    QCOMPARE(m_dialogs.size(), 1);
    const AppUpdateBean bean = m_dialogs.first();

    const QString target = AppUpdateUtils::targetPathFor(bean.url);
    QCOMPARE(QFileInfo(target).fileName(), QStringLiteral("updateFile.AppImage"));
    QDir().mkpath(QFileInfo(target).absolutePath());
    QFile old(target);
    QVERIFY(old.open(QIODevice::WriteOnly));
    // The old file is longer than the new one, 300000 bytes against 200000. A download that wrote
    // over it without truncating would leave 100000 times 'z' at the end, and the comparison with
    // file would fail.
    old.write(QByteArray(300000, 'z'));
    old.close();

    QCOMPARE(AppUpdateUtils::getConfirmText(), QStringLiteral("开始下载"));
    // The reply stalls after 100000 of its 200000 bytes, which keeps the download under way while
    // the second tap is made.
    files.script(QStringLiteral("/files/plumeo-setup.AppImage"), TestReply::file(file).stalledAfter(100000, 400));
    // The task runs at once up to its first suspension, so Downloading can be checked before
    // anything is awaited.
    QCoro::Task<> first = AppUpdateUtils::onTapConfirmButton(bean);
    QCOMPARE(AppUpdateUtils::status().value(), DownloadStatus::Downloading);
    QCOMPARE(AppUpdateUtils::getConfirmText(), QStringLiteral("下载中"));
    await(AppUpdateUtils::onTapConfirmButton(bean)); // a second tap only asks for patience
    await(std::move(first));

    QCOMPARE(files.countTo(QStringLiteral("/files/plumeo-setup.AppImage")), 1);
    QVERIFY(!files.lastRequest(QStringLiteral("/files/plumeo-setup.AppImage")).hasHeader("Authorization"));
    QCOMPARE(readFile(target), file);
    QCOMPARE(AppUpdateUtils::installFilePath(), target);
    QCOMPARE(AppUpdateUtils::progress().value(), 1.0);
    QCOMPARE(m_opened, QStringList{target});
    QCOMPARE(
        m_ui->log(), (QStringList{QStringLiteral("toast:正在下载，请您耐心等待!"), QStringLiteral("toast:开始安装")}));
    QCOMPARE(AppUpdateUtils::status().value(), DownloadStatus::Downloading);
    // The status turns to Success only some time after the installer was opened, so this polls
    // with the event loop running.
    QTRY_COMPARE(AppUpdateUtils::status().value(), DownloadStatus::Success);
    QCOMPARE(AppUpdateUtils::getConfirmText(), QStringLiteral("安装"));

    await(AppUpdateUtils::onTapConfirmButton(bean));
    QCOMPARE(m_opened.size(), 2);
}

// The column requests is compared only as none or some, counted at the local file server. False in
// fileGone merely skips the look at the target path; it does not claim that a file is there.
void TestAppUpdateUtils::badDownloadsNeverOpen_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("md5");
    QTest::addColumn<bool>("fileGone");
    QTest::addColumn<int>("requests");

    const QString good = QString::fromLatin1(QCryptographicHash::hash("payload", QCryptographicHash::Md5).toHex());
    // Replacing one hex digit keeps the digest well formed, so the row fails on the comparison and
    // not on the format.
    QTest::newRow("digest mismatch") << "/files/app.deb" << QString(good).replace(0, 1, QLatin1Char('f')) << true << 1;
    QTest::newRow("no digest") << "/files/app.deb" << QString() << false << 0;
    QTest::newRow("plain http elsewhere") << "http://192.0.2.1/app.deb" << good << false << 0;
    QTest::newRow("missing file") << "/files/none.deb" << good << true << 1;
    QTest::newRow("cut off") << "/files/cut.deb" << good << true << 1;
    QTest::newRow("stalled") << "/files/stall.deb" << good << true << 1;
}

void TestAppUpdateUtils::badDownloadsNeverOpen()
{
    QFETCH(QString, url);
    QFETCH(QString, md5);
    QFETCH(bool, fileGone);
    QFETCH(int, requests);

    TestServer files;
    files.serveFile(QStringLiteral("/files/app.deb"), "payload");
    const QByteArray big(200000, 'p');
    files.script(QStringLiteral("/files/cut.deb"), TestReply::file(big).closedAfter(100000), 3);
    files.script(QStringLiteral("/files/stall.deb"), TestReply::file(big).stalledAfter(100000, -1));
    // Shortened so that the stalled row gives up quickly.
    Http::setStallTimeout(300ms);
    AppUpdateBean bean;
    // Paths get the address of the local server, which is known only at run time; a full address
    // is used as it stands.
    bean.url = url.startsWith(QLatin1Char('/')) ? files.url(url).toString() : url;
    bean.md5 = md5;
    bean.needUpdate = true;

    await(AppUpdateUtils::onTapConfirmButton(bean));
    QCOMPARE(AppUpdateUtils::status().value(), DownloadStatus::Fail);
    QCOMPARE(AppUpdateUtils::getConfirmText(), QStringLiteral("重新下载"));
    QCOMPARE(m_ui->log(), QStringList{QStringLiteral("toast:下载失败")});
    QCOMPARE(AppUpdateUtils::installFilePath(), QString());
    QVERIFY(m_opened.isEmpty());
    QCOMPARE(files.requests().size() > 0, requests > 0);
    if (fileGone)
        QVERIFY(!QFile::exists(AppUpdateUtils::targetPathFor(bean.url)));

    // After a failed download there is no install path, so asking for the installer directly must
    // end in a toast and not reach the opener.
    AppUpdateUtils::startInstall();
    QCOMPARE(m_ui->log().last(), QStringLiteral("toast:安装文件不存在，请重启软件后重试"));
    QVERIFY(m_opened.isEmpty());
}

// Outside a download a check sets the status to Ready, as checkReportsOutcome() shows. During one
// it must leave Downloading alone, or the new dialog's button would start a second download to the
// same target. The button and a direct call of download() are both tried before the first task is
// awaited, and together they may cause one request and one opened file.
void TestAppUpdateUtils::checkDuringDownloadOpensTheInstallerOnce()
{
    QByteArray file(200000, 'q');
    TestServer files;
    m_fixture->app().publishRelease(QStringLiteral("99.0.0"), file, files);
    await(AppUpdateUtils::check(true));
    QCOMPARE(m_dialogs.size(), 1);
    const AppUpdateBean bean = m_dialogs.first();
    files.script(QStringLiteral("/files/plumeo-setup.AppImage"), TestReply::file(file).stalledAfter(100000, 400));

    QCoro::Task<> first = AppUpdateUtils::onTapConfirmButton(bean);
    // The writer checks again while the file comes in and taps the new dialog's button.
    await(AppUpdateUtils::check(true));
    QCOMPARE(m_dialogs.size(), 2);
    QCOMPARE(AppUpdateUtils::status().value(), DownloadStatus::Downloading);
    await(AppUpdateUtils::onTapConfirmButton(m_dialogs.last()));
    await(AppUpdateUtils::download(m_dialogs.last()));
    await(std::move(first));

    QCOMPARE(files.countTo(QStringLiteral("/files/plumeo-setup.AppImage")), 1);
    QCOMPARE(m_opened, QStringList{AppUpdateUtils::targetPathFor(bean.url)});
    QCOMPARE(readFile(AppUpdateUtils::installFilePath()), file);
    QTRY_COMPARE(AppUpdateUtils::status().value(), DownloadStatus::Success);
}

// Only the part after the last dot of the path counts, so plumeo.tar.gz gives updateFile.gz. In
// the last row the text after the dot holds escaped slashes, which would become path separators
// once decoded, so the extension is dropped entirely.
void TestAppUpdateUtils::targetKeepsOnlyAPlainExtension_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("fileName");

    QTest::newRow("extension") << "https://dl.example.org/v2/plumeo-2.0.AppImage"
                               << "updateFile.AppImage";
    QTest::newRow("last of two") << "https://dl.example.org/plumeo.tar.gz"
                                 << "updateFile.gz";
    QTest::newRow("query ignored") << "https://dl.example.org/a.deb?sig=1.2/x"
                                   << "updateFile.deb";
    QTest::newRow("no extension") << "https://dl.example.org/download"
                                  << "updateFile";
    QTest::newRow("dot in the host only") << "https://dl.example.org"
                                          << "updateFile";
    QTest::newRow("odd characters") << "https://dl.example.org/a.d%2F..%2Fb"
                                    << "updateFile";
}

void TestAppUpdateUtils::targetKeepsOnlyAPlainExtension()
{
    QFETCH(QString, url);
    QFETCH(QString, fileName);
    const QString path = AppUpdateUtils::targetPathFor(url);
    QCOMPARE(QFileInfo(path).fileName(), fileName);
    // Whatever the address in these rows, the file stays directly in the application's own folder
    // under the temp path.
    QCOMPARE(QFileInfo(path).absolutePath(), QDir(QDir::tempPath()).filePath(QCoreApplication::applicationName()));
}

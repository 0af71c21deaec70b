/*
 * Tests how an exchange is started, refused, reported and ended, including by timers, sign-in,
 * sign-out and quitting. A test prepares rows on a fresh SyncFixture, acts through SyncUtils or a
 * caller of it, then reads the message log, the number of sync requests and the row marks. Two
 * reasons to send are kept apart: a mark on a row in the table and the isNeedSync flag in memory.
 * isSyncing tells that an exchange is running and keeps a second one out.
 */
#include "test_sync_utils.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

#include "core/config/app_utils.h"
#include "core/database/history/history.h"
#include "core/helper/book_helper.h"
#include "core/helper/recycle_notifier.h"
#include "core/helper/volume_helper.h"
#include "core/http/urls.h"
#include "core/sync/cover_sync.h"
#include "core/sync/sync_helper.h"
#include "core/sync/sync_utils.h"
#include "core/user/user_utils.h"
#include "core/utils/time_utils.h"
#include "support/event_recorder.h"

using namespace std::chrono_literals;

namespace {

// Requests are counted for this path alone, so cover uploads do not disturb the numbers.
const QString syncPath = AppServer::path(QStringLiteral("sync/all/v2"));

// Leaves a row marked for sending but does not raise isNeedSync; tests that need the flag call
// modifySync() themselves.
Book addBook(const QString &name, const QString &cover = QString())
{
    const std::optional<Book> book
        = await(BookHelper::insert(name, QStringLiteral("作者"), QString(), cover, false, false));
    Q_ASSERT(book);
    return *book;
}

// Creates missing folders first. A failed or short write ends the program, since the cover test
// would mean nothing without its files.
QString writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

} // namespace

void TestSyncUtils::init()
{
    m_fx = std::make_unique<SyncFixture>();
    TimeUtils::setFixedNow(1'700'000'000'000);
}

void TestSyncUtils::cleanup()
{
    m_fx.reset();
}

void TestSyncUtils::guardsEndTheExchange()
{
    addBook(QStringLiteral("书"));
    // Nobody signed in.
    QVERIFY(!await(SyncUtils::syncAll(true)));
    QVERIFY(!await(SyncUtils::syncAll(false)));
    // Two calls were refused but there is one message: syncAll(false) stays silent.
    QCOMPARE(m_fx->uiLog(), QStringList{QStringLiteral("toast:请先登录")});

    m_fx->signIn();
    // Drops the sign-in message, so the comparison at the end sees only the two cases below.
    m_fx->ui().log.clear();
    // One already running.
    SyncUtils::isSyncing().set(true);
    QVERIFY(!await(SyncUtils::syncAll(true)));
    // The refused call must not lower the flag, which belongs to the exchange that is supposed to
    // be running.
    QVERIFY(SyncUtils::isSyncing().value());
    SyncUtils::isSyncing().set(false);

    // No network: the running flag is set for the test and cleared again.
    QList<bool> runningDuringCheck;
    // Called from inside syncAll(), so it sees the flag as it is during the exchange. The list
    // must be exactly one true, which also shows that the check ran once.
    SyncUtils::setNetworkCheck([&] {
        runningDuringCheck << SyncUtils::isSyncing().value();
        return false;
    });
    QVERIFY(!await(SyncUtils::syncAll(true)));
    QCOMPARE(runningDuringCheck, QList<bool>{true});
    QVERIFY(!SyncUtils::isSyncing().value());

    QCOMPARE(
        m_fx->uiLog(), (QStringList{QStringLiteral("toast:正在同步中"), QStringLiteral("toast:同步失败：无网络连接")}));
    // All four refused calls ended before anything was sent.
    QCOMPARE(m_fx->http().countTo(syncPath), 0);
}

void TestSyncUtils::successSendsEverythingAndResetsMarks()
{
    m_fx->signIn();
    const Book book = addBook(QStringLiteral("书"));
    await(VolumeHelper::insert(QStringLiteral("第一卷"), book.id, false));
    // The inserts above do not raise the flag, so it is raised here; otherwise its reset after the
    // exchange could not be seen.
    SyncUtils::modifySync(false);
    EventRecorder events;
    // The recorder and the spy have to exist before the exchange, because they cannot see earlier
    // signals.
    QSignalSpy recycleRefresh(&RecycleNotifier::instance(), &RecycleNotifier::refreshNeeded);

    QVERIFY(await(SyncUtils::syncAll(true)));
    QCOMPARE(m_fx->uiLog(), QStringList{QStringLiteral("toast:同步成功")});
    for (const QString &mark : SyncFixture::allMarks())
        QCOMPARE(mark, SyncMark::none);
    QVERIFY(!SyncUtils::isNeedSync().value());
    QVERIFY(!SyncUtils::isSyncing().value());
    events.settle();
    QCOMPARE(events.count<EventSyncSuccess>(), 1);
    QCOMPARE(recycleRefresh.count(), 1);

    // The request carried the token and both rows with their marks.
    const TestRequest request = m_fx->http().lastRequest(syncPath);
    // Compared as a whole, so the header must be the value of token() with nothing put in front.
    QCOMPARE(QString::fromUtf8(request.header("Authorization")), UserUtils::token());
    const QJsonObject data = request.json().value(QStringLiteral("data")).toObject();
    // The body was built before the marks were reset: the request still says add while the table
    // now says none.
    QCOMPARE(data.value(QStringLiteral("books")).toArray().first().toObject().value(QStringLiteral("sync")).toString(),
        SyncMark::add);
    QCOMPARE(data.value(QStringLiteral("volumes")).toArray().size(), 1);
    QCOMPARE(m_fx->sync().liveRows(m_fx->userId(), QStringLiteral("books")).size(), 1);
}

void TestSyncUtils::failedExchangeLeavesEveryMark_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("reason"); // "*" when any text of the HTTP client will do

    QTest::newRow("server unreachable") << QStringLiteral("unreachable") << QStringLiteral("无法连接到服务器");
    QTest::newRow("error status") << QStringLiteral("status") << QStringLiteral("*");
    QTest::newRow("connection closed") << QStringLiteral("closed") << QStringLiteral("*");
    QTest::newRow("not JSON") << QStringLiteral("notJson") << QStringLiteral("网络请求异常");
    QTest::newRow("server code") << QStringLiteral("code") << QStringLiteral("服务器维护中");
    // Code 0 alone does not make a success; without the lists the exchange counts as failed.
    QTest::newRow("no data") << QStringLiteral("noData") << QStringLiteral("HTTP：数据返回错误");
    QTest::newRow("a list missing") << QStringLiteral("missingList") << QStringLiteral("HTTP：数据返回错误");
    QTest::newRow("a wrong-typed field") << QStringLiteral("wrongType") << QStringLiteral("HTTP：数据返回错误");
}

void TestSyncUtils::failedExchangeLeavesEveryMark()
{
    QFETCH(QString, fault);
    QFETCH(QString, reason);
    m_fx->signIn();
    const Book book = addBook(QStringLiteral("书"));
    QVERIFY(await(SyncUtils::syncAll(false)));
    // One row in step, one changed, one new, one deleted.
    Book renamed = book;
    renamed.name = QStringLiteral("新书名");
    await(BookHelper::update(renamed, false));
    const std::optional<Volume> volume = await(VolumeHelper::insert(QStringLiteral("卷"), book.id, false));
    await(VolumeHelper::insert(QStringLiteral("卷二"), book.id, false));
    // Puts the renamed book and both volumes in step. What waits when the fault strikes is the
    // removal of the first volume and the second book, both made below.
    QVERIFY(await(SyncUtils::syncAll(false)));
    await(VolumeHelper::remove(*volume, false));
    addBook(QStringLiteral("第二本"));
    SyncUtils::modifySync(false);
    // The whole map is compared afterwards, so a row that was added or dropped fails the test as
    // well as a changed mark.
    const QHash<QString, QString> before = SyncFixture::allMarks();

    // A valid answer with nothing in it; missingList and wrongType each spoil it in one place.
    QJsonObject answer;
    for (const char *table : SyncServer::tables)
        answer.insert(QLatin1String(table), QJsonArray());
    std::unique_ptr<TestServer> gone;
    if (fault == QStringLiteral("unreachable")) {
        // Started only to get an address and then destroyed, so that nothing listens there any
        // more. baseUrl() has to be read while the server still exists.
        gone = std::make_unique<TestServer>();
        await(Urls::setServerBase(gone->baseUrl()));
        gone.reset();
    } else if (fault == QStringLiteral("status")) {
        m_fx->http().script(syncPath, TestReply::withStatus(500, "oops"));
    } else if (fault == QStringLiteral("closed")) {
        m_fx->http().script(syncPath, TestReply::closed(), 5);
    } else if (fault == QStringLiteral("notJson")) {
        m_fx->http().script(syncPath, TestReply::withStatus(200, "<html>", "text/html"));
    } else if (fault == QStringLiteral("code")) {
        // This 503 is the code inside the answer, not the HTTP status, and the text beside it has
        // to reach the toast unchanged.
        m_fx->http().script(syncPath, TestReply::answer(503, QStringLiteral("服务器维护中")));
    } else if (fault == QStringLiteral("noData")) {
        m_fx->http().script(syncPath, TestReply::answer(0, QStringLiteral("成功")));
    } else if (fault == QStringLiteral("missingList")) {
        answer.remove(QStringLiteral("stats"));
        m_fx->http().script(syncPath, TestReply::answer(0, QStringLiteral("成功"), answer));
    } else {
        // The id is that of a stored book, so a reader that let the number 42 pass could change a
        // real row. The check of the name further down would show it.
        QJsonObject row{{QStringLiteral("id"), book.id}, {QStringLiteral("sync"), QStringLiteral("update")},
            {QStringLiteral("name"), 42}};
        answer.insert(QStringLiteral("books"), QJsonArray{row});
        m_fx->http().script(syncPath, TestReply::answer(0, QStringLiteral("成功"), answer));
    }

    QVERIFY(!await(SyncUtils::syncAll(true)));
    // The exchanges that prepared the rows ran with false and left no message, so the single one
    // comes from the failure.
    QCOMPARE(m_fx->uiLog().size(), 1);
    const QString toast = m_fx->uiLog().first();
    QVERIFY2(toast.startsWith(QStringLiteral("toast:同步失败：")), qPrintable(toast));
    if (reason == QStringLiteral("*"))
        QVERIFY2(toast.size() > QStringLiteral("toast:同步失败：").size(), qPrintable(toast));
    else
        QCOMPARE(toast, QStringLiteral("toast:同步失败：") + reason);
    QCOMPARE(SyncFixture::allMarks(), before);
    QCOMPARE(SyncFixture::stored<Book>(book.id)->name, QStringLiteral("新书名"));
    QVERIFY(SyncUtils::isNeedSync().value());
    QVERIFY(!SyncUtils::isSyncing().value());
}

void TestSyncUtils::onlyCoversInTheCoverFolderAreUploaded()
{
    m_fx->signIn();
    // The length counts one byte for \x89 and 15 for the rest, 16 in all. The escape ends at P,
    // which is not a hex digit.
    const QByteArray picture("\x89PNG cover bytes", 16);
    const QString inside = writeFile(QDir(CoverSync::coverDir()).filePath(QStringLiteral("a.jpg")), picture);
    // Never written: the path lies in the cover folder, but there is no file to read.
    const QString gone = QDir(CoverSync::coverDir()).filePath(QStringLiteral("gone.jpg"));
    const QString outside = writeFile(QDir(m_fx->env().root()).filePath(QStringLiteral("private/key.jpg")), "secret");
    // Begins with the cover folder's path and still leads out of it, so comparing the start of the
    // text would not be enough.
    const QString escaping = QDir(CoverSync::coverDir()).filePath(QStringLiteral("../../private/key.jpg"));
    const QString linked = QDir(CoverSync::coverDir()).filePath(QStringLiteral("link.jpg"));
    // The link itself lies in the cover folder; only following it shows that the picture is
    // elsewhere.
    QVERIFY(QFile::link(outside, linked));
    const QString address = QStringLiteral("https://example.invalid/cover.jpg");

    // Rows as they could come from the server or from an old version: covers are written straight to the table.
    QHash<QString, QString> bookOf;
    for (const QString &cover : {inside, gone, outside, escaping, linked, address}) {
        Book book = addBook(cover);
        book.cover = cover;
        await(BookHelper::update(book, false, BookField::Cover));
        bookOf.insert(cover, book.id);
    }

    QVERIFY(await(SyncUtils::syncAll(true)));
    // Only the file inside the cover folder was read and sent.
    QCOMPARE(m_fx->app().uploads.size(), 1);
    QCOMPARE(m_fx->app().uploads.first().body, picture);
    const QString uploaded = SyncFixture::stored<Book>(bookOf.value(inside))->cover;
    QVERIFY2(uploaded.startsWith(m_fx->http().baseUrl().toString()), qPrintable(uploaded));
    // A cover file that is gone fails its upload: the book travels without a cover.
    QCOMPARE(SyncFixture::stored<Book>(bookOf.value(gone))->cover, QString());
    // Paths outside the folder and addresses stay as they were.
    for (const QString &cover : {outside, escaping, linked, address})
        QCOMPARE(SyncFixture::stored<Book>(bookOf.value(cover))->cover, cover);

    // The failed upload gives its own message and does not stop the exchange, which reports
    // success after it.
    QCOMPARE(m_fx->uiLog().size(), 2);
    QVERIFY2(
        m_fx->uiLog().first().startsWith(QStringLiteral("toast:封面同步失败：")), qPrintable(m_fx->uiLog().first()));
    QCOMPARE(m_fx->uiLog().last(), QStringLiteral("toast:同步成功"));
    // The server holds the uploaded address.
    for (const QJsonObject &row : m_fx->sync().liveRows(m_fx->userId(), QStringLiteral("books"))) {
        if (row.value(QStringLiteral("id")).toString() == bookOf.value(inside))
            QCOMPARE(row.value(QStringLiteral("cover")).toString(), uploaded);
    }
}

void TestSyncUtils::pushRunsOnlyWhenSomethingWaits()
{
    m_fx->signIn();
    addBook(QStringLiteral("书"));
    QVERIFY(await(SyncUtils::syncAll(false)));
    QCOMPARE(m_fx->http().countTo(syncPath), 1);

    // Nothing waits.
    await(SyncUtils::pushSync(false));
    // The first exchange cleared both the mark and the flag, so the push ends without a request.
    QCOMPARE(m_fx->http().countTo(syncPath), 1);

    // The flag alone.
    SyncUtils::modifySync(false);
    await(SyncUtils::pushSync(false));
    QCOMPARE(m_fx->http().countTo(syncPath), 2);

    // A marked row alone (left from an earlier run of the program).
    addBook(QStringLiteral("另一本"));
    // Lowered by hand, so that the mark in the table is the only reason left to send.
    SyncUtils::isNeedSync().set(false);
    await(SyncUtils::pushSync(false));
    QCOMPARE(m_fx->http().countTo(syncPath), 3);
    QVERIFY(!await(SyncHelper::checkDbNeedPush()));
    // Every call here passed false, so even the exchanges that ran are silent.
    QVERIFY(m_fx->uiLog().isEmpty());
}

void TestSyncUtils::timersRunOnlyWhileSignedInAndInTheForeground()
{
    // The first interval belongs to the full exchange and the second to the push.
    SyncUtils::setIntervals(400ms, 100ms);
    SyncUtils::init();
    // Nobody is signed in yet, so init() leaves the timers off.
    QVERIFY(!SyncUtils::isServiceRunning());

    m_fx->signIn();
    SyncUtils::startSyncService();
    QVERIFY(SyncUtils::isServiceRunning());
    // The full timer fetches even when nothing changed.
    QTRY_VERIFY_WITH_TIMEOUT(m_fx->http().countTo(syncPath) >= 1, 5000);
    m_fx->settle();

    // The push timer sends a change without waiting for the full one.
    SyncUtils::stopSyncService();
    SyncUtils::setIntervals(1h, 100ms);
    SyncUtils::startSyncService();
    const int before = m_fx->http().countTo(syncPath);
    addBook(QStringLiteral("书"));
    QTRY_VERIFY_WITH_TIMEOUT(m_fx->http().countTo(syncPath) > before, 5000);
    m_fx->settle();
    QVERIFY(!await(SyncHelper::checkDbNeedPush()));

    // Going to the background (the application's own signal, as the window system reports it): timers stop
    // and one conditional exchange sends what waits.
    addBook(QStringLiteral("再一本"));
    const int beforeBackground = m_fx->http().countTo(syncPath);
    Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
    QVERIFY(!SyncUtils::isServiceRunning());
    QTRY_COMPARE_WITH_TIMEOUT(m_fx->http().countTo(syncPath), beforeBackground + 1, 5000);
    m_fx->settle();
    // Inactive and then Hidden are two steps of one departure. Nothing waits after the first, so
    // the second must not send again.
    Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationHidden);
    QTest::qWait(300);
    QCOMPARE(m_fx->http().countTo(syncPath), beforeBackground + 1);

    Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    QVERIFY(SyncUtils::isServiceRunning());

    // Signed out: going away and back starts nothing.
    await(UserUtils::_exitLogin());
    QVERIFY(!SyncUtils::isServiceRunning());
    // Read after the sign-out, so that only requests made from here on would fail the last check.
    const int afterSignOut = m_fx->http().countTo(syncPath);
    Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
    Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    QVERIFY(!SyncUtils::isServiceRunning());
    // Three times the push interval of 100 ms, enough for a timer left running to fire.
    QTest::qWait(300);
    QCOMPARE(m_fx->http().countTo(syncPath), afterSignOut);
}

void TestSyncUtils::signInSyncsBehindALoadingDialog()
{
    m_fx->signIn();
    addBook(QStringLiteral("书"));
    await(SyncUtils::loginSuccessSync());
    // The order counts: the dialog opens before the exchange and closes only after the result has
    // been reported.
    QCOMPARE(m_fx->uiLog(),
        (QStringList{QStringLiteral("loading:数据同步中…"), QStringLiteral("toast:同步成功"),
            QStringLiteral("dismiss:数据同步中…")}));
    QCOMPARE(m_fx->ui().openLoadings, 0);
    // The test does not start the timers itself; they have to be running once signing in is done.
    QVERIFY(SyncUtils::isServiceRunning());
}

void TestSyncUtils::quittingSendsPendingChangesFirst()
{
    int quits = 0;
    // Takes the place of the real quit, which would end the test program, and counts the calls
    // instead.
    AppUtils::setQuitHandler([&quits] { ++quits; });
    SyncUtils::init();
    m_fx->signIn();
    addBook(QStringLiteral("书"));

    // Nothing flagged: the program quits at once.
    await(AppUtils::exitApp(true));
    // The new book is marked, yet it does not hold up the exit: without the flag nothing is sent
    // and no dialog opens.
    QCOMPARE(quits, 1);
    QVERIFY(m_fx->uiLog().isEmpty());

    SyncUtils::modifySync(false);
    await(AppUtils::exitApp(true));
    // The handler refers to the local variable quits, so it is removed before the function
    // returns.
    AppUtils::setQuitHandler({});
    QCOMPARE(quits, 2);
    QCOMPARE(m_fx->uiLog(),
        (QStringList{QStringLiteral("loading:退出程序同步数据……"), QStringLiteral("toast:同步成功"),
            QStringLiteral("dismiss:退出程序同步数据……")}));
    QVERIFY(!await(SyncHelper::checkDbNeedPush()));
}

void TestSyncUtils::signOutDuringTheExchangeLeavesTheTablesEmpty()
{
    m_fx->signIn();
    // The server already holds a book from another device.
    m_fx->useClient(1);
    addBook(QStringLiteral("别处的书"));
    QVERIFY(await(SyncUtils::syncAll(false)));
    m_fx->useClient(0);
    addBook(QStringLiteral("本机的书"));

    m_fx->sync().answerDelayMs = 500;
    bool finished = false;
    // Starts as true, so a false at the end must have come from syncAll().
    bool succeeded = true;
    // The flags are parameters, not captures: the lambda object dies at the end of this statement
    // while the coroutine runs on, and captures would die with it. The references point to locals,
    // so the test waits for finished before it ends.
    [](bool &done, bool &ok) -> QCoro::Task<> {
        ok = co_await SyncUtils::syncAll(true);
        done = true;
    }(finished, succeeded);
    // The other client's exchange was request one, so two means that this one has arrived. The
    // sign-out then falls into the delay before the answer.
    QTRY_COMPARE_WITH_TIMEOUT(m_fx->http().countTo(syncPath), 2, 5000);
    await(UserUtils::_exitLogin());
    QTRY_VERIFY_WITH_TIMEOUT(finished, 5000);

    QVERIFY(!succeeded);
    // An answer applied after the sign-out would put the other device's book into the emptied
    // tables, so not a single row may be there.
    QVERIFY(SyncFixture::allMarks().isEmpty());
    QVERIFY(SyncFixture::allRows<History>().isEmpty());
    QCOMPARE(m_fx->restarts(), 1);
    QVERIFY(!m_fx->uiLog().contains(QStringLiteral("toast:同步成功")));
}

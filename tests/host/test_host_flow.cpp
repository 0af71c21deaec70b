/*
 * Starts the program inside the test process and takes it through its life: consent, first book,
 * appearance, restarts, window state, closing with slow or failed saves, and starting over damaged
 * files. Each test gets its ServerFixture from init() before it makes a HostRun, and the run, a
 * local of the test, ends before cleanup() drops the fixture. Results are read where the program
 * leaves them: route names, preferences, database, log, and the addresses collected by the opener
 * that init() installs. Much of the work finishes on later turns of the event loop, so those
 * checks poll instead of looking once.
 */
#include "test_host_flow.h"

#include <stdexcept>

#include <QCheckBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSemaphore>
#include <QStandardPaths>
#include <QTest>

#include "app/app_root.h"
#include "app/diagnostic_log.h"
#include "app/restart_wrapper.h"
#include "core/config/device_utils.h"
#include "core/database/app_db.h"
#include "core/database/article/article_dao.h"
#include "core/helper/article_close_guard.h"
#include "core/helper/article_helper.h"
#include "core/helper/article_save_queue.h"
#include "core/helper/article_save_status.h"
#include "core/helper/book_helper.h"
#include "core/http/urls.h"
#include "core/setting/setting_utils.h"
#include "core/setting/sp_utils.h"
#include "core/user/user_utils.h"
#include "core/utils/native_utils.h"
#include "core/utils/open_utils.h"
#include "core/utils/task_utils.h"
#include "desktop/agreement_utils.h"
#include "desktop/editor_page_desktop.h"
#include "dialogs/book_dialog/add_or_edit_book_dialog.h"
#include "host_run.h"
#include "main_window.h"
#include "pages/book_page/book_logic.h"
#include "pages/home_page/grid_shelf.h"
#include "pages/start_page/start_page.h"
#include "platform/method_channel.h"
#include "platform/platform_services.h"
#include "platform/share_service.h"
#include "support/app_server.h"
#include "support/db_fault.h"
#include "widgets/ov_dialog/ov_dialog_button.h"
#include "widgets/ov_navigator/ov_navigator.h"
#include "widgets/ov_navigator/ov_route.h"
#include "widgets/ov_share/ov_share_service.h"
#include "widgets/ov_text/ov_text.h"
#include "widgets/ov_text_field/ov_text_editing_controller.h"
#include "widgets/ov_theme/ov_theme_utils.h"
#include "widgets/ov_toast/toast_utils.h"

namespace {

// Worked out at each call and not kept, so the path follows the data folder in force in the
// running test.
QString dbFile()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("ov_database.db"));
}

// Hashes the whole content, so two calls tell whether the file's bytes changed in between. A file
// that cannot be opened gives an empty array, not a digest.
QByteArray digestOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// QVERIFY returns from this helper only: on a null button the failure is recorded and the press
// left out, but the calling test goes on with its next line.
void click(QWidget *button)
{
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
}

void saveShot(QWidget *window, const QString &name)
{
    // The result of save() is dropped, so a picture that cannot be written does not fail a test.
    window->grab().save(QDir(TestEnv::outputDir(QStringLiteral("host"))).filePath(name));
}

// An object whose event handler throws.
class Thrower final : public QObject
{
public:
    bool event(QEvent *event) override
    {
        // Only the event sent on purpose throws; other types keep QObject's handling.
        if (event->type() == QEvent::User)
            throw std::runtime_error("boom in a handler");
        return QObject::event(event);
    }
};

} // namespace

void TestHostFlow::init()
{
    m_fixture = std::make_unique<ServerFixture>();
    // Takes the opener's place, so a followed link is recorded for the test to compare.
    OpenUtils::setOpener([this](const QUrl &url) { m_opened << url; });
}

void TestHostFlow::cleanup()
{
    // The opener captures this object, so it is taken out again after each test. The same object
    // serves all tests of the class, which is why the recorded list is emptied too.
    OpenUtils::setOpener({});
    m_opened.clear();
    m_fixture.reset();
}

void TestHostFlow::servicesAreRegisteredInOrder()
{
    const HostRun run;
    QVERIFY(run.started());
    // The lists are compared element by element, so a service that is registered in another place
    // fails here as well as one that is absent.
    QCOMPARE(PlatformServices::registeredNames(),
        QStringList({"connectivity", "device information", "file dialogs", "web view", "package information",
            "standard folders", "screen geometry", "share", "photo library", "preference store", "platform sign-in",
            "sqlite", "url opener", "window manager"}));
    // The application's share dialog took the host's place, under the same name.
    QVERIFY(dynamic_cast<OvShareService *>(PlatformServices::get<ShareService>().get()));
    QCOMPARE(run.window()->windowTitle(), QStringLiteral("墨舟"));
    QVERIFY(run.window()->windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(QLocale().language(), QLocale::Chinese);
    // Qt's own texts of the standard dialogs are in Chinese.
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("取消"));
}

void TestHostFlow::channelAnswersTheFontList()
{
    const HostRun run;
    const QStringList families = await(NativeUtils::getMacFontList());
    // What comes through the channel must equal the font database's list, order included.
    QCOMPARE(families, QFontDatabase::families());
    QVERIFY(!families.isEmpty());

    // Stays false when the call returns normally and also when it fails with another kind of
    // error, so only NotImplemented passes.
    bool refused = false;
    try {
        await(NativeUtils::channel().invokeMethod(QStringLiteral("getWindowsFontList")));
    } catch (const MethodChannelError &e) {
        refused = e.kind() == MethodChannelError::Kind::NotImplemented;
    }
    QVERIFY(refused);
    // Later calls are not disturbed.
    QCOMPARE(await(NativeUtils::getMacFontList()), families);
}

void TestHostFlow::refusingTheConsentQuitsAfterShowingIt()
{
    HostRun run;
    QVERIFY(run.started());
    QTRY_VERIFY(run.findInRoutes(QStringLiteral("agreementDialog")));
    QCOMPARE(run.routes(), QStringList({"startPage", "agreementDialog"}));
    // The database file is there while the consent is still open: creating it does not wait for
    // the answer.
    QVERIFY(QFileInfo::exists(dbFile()));
    QTRY_VERIFY(run.window()->isVisible());
    saveShot(run.window(), QStringLiteral("consent.png"));

    click(run.findInRoutes(QStringLiteral("agreementRefuse")));
    // The toast has to exist as soon as the press returns, while becoming visible may take further
    // turns of the event loop and is polled.
    QVERIFY(ToastUtils::current());
    QCOMPARE(ToastUtils::current()->text(), QStringLiteral("拒绝"));
    QTRY_VERIFY(ToastUtils::current()->isVisible());
    saveShot(run.window(), QStringLiteral("refused.png"));
    // The refusal stays on screen a moment before the program ends.
    QCOMPARE(run.quitCount, 0);
    // Half the delay lies well inside it, so a quit counted here would be too early. The poll that
    // follows leaves five seconds for the other half.
    QTest::qWait(StartPage::refuseQuitDelayMs / 2);
    QCOMPARE(run.quitCount, 0);
    QTRY_COMPARE_WITH_TIMEOUT(run.quitCount, 1, 5000);
    // Refusing leaves the setting at false and the dialog where it was: the quit is the only way
    // on from here.
    QVERIFY(!SettingUtils::isAgreeAgreement().getValue());
    QCOMPARE(run.routes(), QStringList({"startPage", "agreementDialog"}));
}

void TestHostFlow::nothingReachesTheServerBeforeConsent()
{
    HostRun run;
    QTRY_VERIFY(run.findInRoutes(QStringLiteral("agreementDialog")));
    QTRY_VERIFY(run.window()->isVisible());
    auto *links = qobject_cast<QLabel *>(run.findInRoutes(QStringLiteral("agreementLinks")));
    QVERIFY(links);
    QVERIFY(links->text().contains(QStringLiteral("color:#009bee")));
    QVERIFY(links->text().contains(QStringLiteral("《隐私政策》"))
        && links->text().contains(QStringLiteral("《用户服务协议》")));

    // The links open the two policy pages and leave the dialog waiting.
    Q_EMIT links->linkActivated(QString::fromLatin1(AgreementUtils::privacyPath));
    Q_EMIT links->linkActivated(QString::fromLatin1(AgreementUtils::userAgreementPath));
    // Neither of the two policy paths, so it must open nothing: the list compared next has two
    // addresses, not three.
    Q_EMIT links->linkActivated(QStringLiteral("file:///etc/passwd"));
    QCOMPARE(m_opened,
        QList<QUrl>({QUrl(Urls::website().toString() + QStringLiteral("/page/agreement.html")),
            QUrl(Urls::website().toString() + QStringLiteral("/page/agreementUser.html"))}));
    QCOMPARE(run.routes(), QStringList({"startPage", "agreementDialog"}));

    // Everything that asks the server (and the turns of the event loop it would take) waits for the consent.
    QTest::qWait(300);
    QVERIFY(m_fixture->http().requests().isEmpty());
    click(run.findInRoutes(QStringLiteral("agreementAgree")));
    QTRY_COMPARE(run.routes(), QStringList({"mainPageDesktop"}));
    // Polled, as the requests may leave after the main page has come. Each has to go out once: a
    // count that jumped from 0 to 2 would never match and time out.
    QTRY_COMPARE(m_fixture->http().countTo(AppServer::path(QStringLiteral("config/get"))), 1);
    QTRY_COMPARE(m_fixture->http().countTo(AppServer::path(QStringLiteral("update/check"))), 1);
}

// Takes a first start from the consent over the empty shelf and the book dialog to the editing
// screen. The sign-in tip is checked from both sides: absent over the empty shelf, present once a
// book stands there.
void TestHostFlow::newUserCreatesABookAndOpensIt()
{
    HostRun run;
    QTRY_VERIFY(run.findInRoutes(QStringLiteral("agreementAgree")));
    click(run.findInRoutes(QStringLiteral("agreementAgree")));
    QTRY_COMPARE(run.routes(), QStringList({"mainPageDesktop"}));
    QTRY_VERIFY(run.findInRoutes(QStringLiteral("homeEmpty")));
    QTRY_VERIFY(run.window()->isVisible());
    QCOMPARE(
        qobject_cast<OvText *>(run.findInRoutes(QStringLiteral("mainHeaderTitle")))->text(), QStringLiteral("首页"));
    QVERIFY(!run.findInRoutes(QStringLiteral("homeTipBar")));
    saveShot(run.window(), QStringLiteral("main_empty.png"));

    click(run.findInRoutes(QStringLiteral("mainPill_新建作品")));
    AddOrEditBookDialog *dialog = nullptr;
    // The assignment is part of the polled expression, so each try searches again and the pointer
    // holds what the last one found.
    QTRY_VERIFY((dialog = run.navigator()->findChild<AddOrEditBookDialog *>()));
    dialog->nameController()->setText(QStringLiteral("长夜行舟"));
    saveShot(run.window(), QStringLiteral("new_book.png"));
    // Called directly, without a press on the dialog's button: the test is about what confirming
    // does.
    dialog->onConfirm();

    GridShelf *shelf = nullptr;
    QTRY_VERIFY((shelf = run.navigator()->findChild<GridShelf *>()));
    QTRY_COMPARE(shelf->items()->value().size(), 1);
    // The test did not choose the id, so it is taken from the shelf's only item.
    const QString bookId = ShelfItems::idOf(shelf->items()->value().first());
    // The item can be in the list before its cell is built and shown, and the press further down
    // needs a visible cell to hit.
    QTRY_VERIFY(shelf->cellOf(bookId) && shelf->cellOf(bookId)->isVisible());
    // A shelf with a book and nobody signed in: the sign-in tip shows.
    QTRY_VERIFY(run.findInRoutes(QStringLiteral("homeTipBar")));
    saveShot(run.window(), QStringLiteral("main_shelf.png"));

    // The book opens in the editing screen, over the main window.
    QTest::mouseClick(shelf->cellOf(bookId), Qt::LeftButton);
    QTRY_COMPARE(run.routes(), QStringList({"mainPageDesktop", "editorPageDesktop"}));
    saveShot(run.window(), QStringLiteral("editor.png"));
}

void TestHostFlow::appearanceIsKeptAcrossARestart()
{
    await(SettingUtils::isAgreeAgreement().setValue(true));
    // Needs at least twelve themes. It is not the first one, which the test sets at its end.
    const QString preset = OvThemeUtils::themes().at(11).name;
    {
        HostRun run;
        QTRY_COMPARE(run.routes(), QStringList({"mainPageDesktop"}));
        click(run.findInRoutes(QStringLiteral("mainAction_外观")));
        QTRY_VERIFY(run.findInRoutes(QStringLiteral("themePreset_") + preset));
        click(run.findInRoutes(QStringLiteral("themePreset_") + preset));
        QTRY_COMPARE(OvThemeUtils::appTheme().value().name, preset);
        qobject_cast<QCheckBox *>(run.findInRoutes(QStringLiteral("themeMode_深色")))->click();
        QTRY_VERIFY(OvThemeUtils::isDarkMode());
        saveShot(run.window(), QStringLiteral("appearance_dark.png"));
    }
    // What a new process would read: the settings and the light set from the stored file alone.
    SpUtils::init(SpUtils::filePath());
    // These values belong to the process and not to the HostRun. Without reading them back, the
    // second run could pass on what the first left in memory, even if nothing had been stored.
    SettingUtils::reloadAll();
    OvThemeUtils::currentLightTheme().set(OvThemeUtils::getTheme());
    HostRun again;
    QTRY_COMPARE(again.routes(), QStringList({"mainPageDesktop"}));
    QVERIFY(OvThemeUtils::isDarkMode());
    QCOMPARE(OvThemeUtils::currentLightTheme().value().name, preset);
    click(again.findInRoutes(QStringLiteral("mainAction_外观")));
    QTRY_VERIFY(again.findInRoutes(QStringLiteral("themeMode_深色")));
    QVERIFY(qobject_cast<QCheckBox *>(again.findInRoutes(QStringLiteral("themeMode_深色")))->isChecked());
    // Both boxes are looked at, since the modes exclude each other: with dark restored, following
    // the system must be off.
    QVERIFY(!qobject_cast<QCheckBox *>(again.findInRoutes(QStringLiteral("themeMode_跟随系统")))->isChecked());
    // Set back so that a later test in this process does not begin with the dark mode and the
    // preset chosen here.
    await(SettingUtils::themeMode().setValue(ThemeMode::System));
    await(OvThemeUtils::setLightTheme(OvThemeUtils::themes().first().name));
}

void TestHostFlow::consentIsAskedOnceAndSignOutRestartsCleanly()
{
    QStringList censusAtMain;
    {
        HostRun run;
        QTRY_VERIFY(run.findInRoutes(QStringLiteral("agreementAgree")));
        // Neither a press beside it nor Escape closes the consent.
        QTest::keyClick(run.findInRoutes(QStringLiteral("agreementAgree")), Qt::Key_Escape);
        // The point lies in the corner of the route, outside the dialog in it.
        QTest::mouseClick(run.navigator()->topRoute(), Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(run.routes(), QStringList({"startPage", "agreementDialog"}));
        // Still empty here and filled after the agreement: the device's details are not read
        // before the user has consented.
        QVERIFY(DeviceUtils::sysVersion().isEmpty());

        click(run.findInRoutes(QStringLiteral("agreementAgree")));
        QTRY_COMPARE(run.routes(), QStringList({"mainPageDesktop"}));
        QVERIFY(SettingUtils::isAgreeAgreement().getValue());
        QVERIFY(!DeviceUtils::sysVersion().isEmpty());
        QTRY_VERIFY(run.window()->isVisible());
        saveShot(run.window(), QStringLiteral("main.png"));
        // The measure for both restarts below. An object, running timer or logic object left over
        // from an earlier screen tree would make a later census differ.
        censusAtMain = run.census();

        // Signing out empties the tables and restarts the screen tree: start page, no consent, main window.
        const QPointer<AppRoot> oldRoot = run.wrapper()->root();
        await(UserUtils::_exitLogin());
        // Compared without a poll: when the awaited sign-out has finished, the new tree must
        // already have been made.
        QCOMPARE(run.wrapper()->generation(), 2);
        // The QPointer turns null when the old root is deleted, which may be some turns of the
        // event loop after the restart.
        QTRY_VERIFY(!oldRoot);
        QTRY_COMPARE(run.routes(), QStringList({"mainPageDesktop"}));
        QVERIFY(!run.findInRoutes(QStringLiteral("agreementDialog")));
        QTRY_COMPARE(run.census(), censusAtMain);

        // A second restart is no different.
        run.wrapper()->restart();
        QTRY_COMPARE(run.routes(), QStringList({"mainPageDesktop"}));
        QTRY_COMPARE(run.census(), censusAtMain);
        // A restart replaces the screen tree within the same run and must not pass through the
        // program's quit.
        QCOMPARE(run.quitCount, 0);
    }

    // The next start of the program asks nothing either.
    HostRun again;
    QTRY_COMPARE(again.routes(), QStringList({"mainPageDesktop"}));
}

// Makes three starts in the same folders, each finding what the one before it stored: a size, then
// the maximised state, then the way back out of it.
void TestHostFlow::windowSizeAndStateComeBackAtTheNextStart()
{
    await(SettingUtils::isAgreeAgreement().setValue(true));
    {
        HostRun first;
        QTRY_VERIFY(first.window()->isVisible());
        QCOMPARE(first.window()->size(), QSize(1050, 720));
        QCOMPARE(first.window()->minimumSize(), QSize(700, 400));
        // Above the minimum of 700 by 400 in both directions, so the window takes the size as
        // given and 760 by 480 is what must be stored.
        first.window()->resize(760, 480);
        // Waits for the store before the block ends the run. Otherwise the second start might find
        // only part of the new size.
        QTRY_COMPARE(SpUtils::getInt(QStringLiteral("spWindowWidth"), 0), 760);
        QTRY_COMPARE(SpUtils::getInt(QStringLiteral("spWindowHeight"), 0), 480);
        QVERIFY(!SpUtils::getBool(QStringLiteral("spWindowIsMax"), false));
    }
    {
        HostRun second;
        QTRY_VERIFY(second.window()->isVisible());
        QCOMPARE(second.window()->size(), QSize(760, 480));
        QVERIFY(!second.window()->isMaximized());
        second.window()->showMaximized();
        // The default is chosen against the expected value, so a missing key cannot pass: false
        // here, where a stored true is wanted, and true in the third run, where a stored false is.
        QTRY_VERIFY(SpUtils::getBool(QStringLiteral("spWindowIsMax"), false));
    }
    {
        HostRun third;
        QTRY_VERIFY(third.window()->isVisible());
        QTRY_VERIFY(third.window()->isMaximized());
        third.window()->showNormal();
        QTRY_VERIFY(!SpUtils::getBool(QStringLiteral("spWindowIsMax"), true));
    }
}

void TestHostFlow::closingTheWindowFinishesSavesThenQuits()
{
    await(SettingUtils::isAgreeAgreement().setValue(true));
    HostRun run;
    QTRY_COMPARE(run.routes(), QStringList({"mainPageDesktop"}));
    const std::optional<HostRun::StoredBook> library = HostRun::storeBook(QStringLiteral("章"));
    QVERIFY(library);
    const std::optional<Article> chapter = library->chapter;

    const QString text = QString(200000, QChar(0x5B57));
    TaskUtils::fireAndForget(ArticleHelper::updateText(chapter->id, text), QStringLiteral("save"));
    // Makes sure the close below meets a save that is still going on. With an idle queue the test
    // would show nothing about waiting.
    QVERIFY(!ArticleSaveQueue::isIdle());
    // close() gives false because the window turns the event down for now; the quit comes later by
    // itself, once the save is done.
    QVERIFY(!run.window()->close());
    QTRY_COMPARE(run.quitCount, 1);
    QVERIFY(run.savesIdleAtQuit);
    const std::optional<Article> stored = await(AppDb::articleDao().query(chapter->id));
    QCOMPARE(stored->text.size(), text.size());
    // A second close while quitting does not quit twice.
    run.window()->close();
    // Leaves a second quit time to arrive before the count is read.
    QTest::qWait(50);
    QCOMPARE(run.quitCount, 1);
}

void TestHostFlow::windowButtonsActOnTheWindowAndCloseQuits_data()
{
    QTest::addColumn<bool>("editing");
    QTest::newRow("main window header") << false;
    QTest::newRow("editing screen") << true;
}

void TestHostFlow::windowButtonsActOnTheWindowAndCloseQuits()
{
    QFETCH(bool, editing);
    await(SettingUtils::isAgreeAgreement().setValue(true));
    HostRun run;
    QTRY_COMPARE(run.routes(), QStringList({"mainPageDesktop"}));
    QTRY_VERIFY(run.window()->isVisible());
    // With the editing screen open, the main page is still in the routes below it, so the search
    // for the buttons is confined to the screen that is meant.
    QString screen = QStringLiteral("mainPageHeader");
    if (editing) {
        const std::optional<HostRun::StoredBook> library = HostRun::storeBook();
        QVERIFY(library);
        QVERIFY(run.openEditor(library->book));
        screen = QStringLiteral("editorPageDesktop");
    }
    // The buttons are rebuilt when the window's state changes: look them up anew each time.
    const auto button = [&](const char *name) -> QWidget * {
        QWidget *scope = run.findInRoutes(screen);
        return scope ? scope->findChild<QWidget *>(QString::fromLatin1(name)) : nullptr;
    };
    QTRY_VERIFY(button("windowClose") && button("windowClose")->isVisible());

    click(button("windowMaximize"));
    QTRY_VERIFY(run.window()->isMaximized());
    saveShot(run.window(), editing ? QStringLiteral("editor_maximised.png") : QStringLiteral("main_maximised.png"));
    click(button("windowMaximize"));
    QTRY_VERIFY(!run.window()->isMaximized());
    click(button("windowMinimize"));
    QTRY_VERIFY(run.window()->isMinimized());
    // Brought back by a call on the window, as a minimised window has no button on screen to
    // press.
    run.window()->showNormal();
    QTRY_VERIFY(!run.window()->isMinimized());

    QCOMPARE(run.quitCount, 0);
    click(button("windowClose"));
    QTRY_COMPARE(run.quitCount, 1);
    QVERIFY(run.savesIdleAtQuit);
}

void TestHostFlow::quittingPastTheDeadlineTellsTheWriterAndKeepsTheStore()
{
    await(SettingUtils::isAgreeAgreement().setValue(true));
    HostRun run;
    QTRY_COMPARE(run.routes(), QStringList({"mainPageDesktop"}));
    const std::optional<HostRun::StoredBook> library = HostRun::storeBook(QStringLiteral("章"));
    QVERIFY(library);
    const std::optional<Article> chapter = library->chapter;
    await(ArticleHelper::updateText(chapter->id, QStringLiteral("已存的")));

    // The database thread is held up: the next save cannot finish before the deadline.
    auto gate = std::make_shared<QSemaphore>();
    TaskUtils::fireAndForget(AppDb::run([gate](QSqlDatabase &) {
        // A new QSemaphore holds 0, so the job blocks here until the test calls release(). The
        // lambda has its own share of the pointer, which keeps the semaphore alive for as long as
        // the job needs it.
        gate->acquire();
        return 0;
    }),
        QStringLiteral("held database"));
    const QString text = QStringLiteral("后写的");
    TaskUtils::fireAndForget(ArticleHelper::updateText(chapter->id, text), QStringLiteral("save"));
    // Set before the press on the close button, so that this close already runs against the short
    // limit.
    run.window()->setQuitDeadline(std::chrono::milliseconds(300));
    QTRY_VERIFY(
        run.findInRoutes(QStringLiteral("mainPageHeader"))->findChild<QWidget *>(QStringLiteral("windowClose")));
    click(run.findInRoutes(QStringLiteral("mainPageHeader"))->findChild<QWidget *>(QStringLiteral("windowClose")));

    QTRY_VERIFY(
        ToastUtils::current() && ToastUtils::current()->text() == QString::fromUtf16(MainWindow::lateQuitNotice));
    saveShot(run.window(), QStringLiteral("late_quit.png"));
    QTRY_COMPARE_WITH_TIMEOUT(run.quitCount, 1, 10000);
    // The expected value is false here: the program quit while the held save was still waiting.
    QVERIFY(!run.savesIdleAtQuit);
    QFile log(DiagnosticLog::filePath());
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QString logged = QString::fromUtf8(log.readAll());
    // The log has to name the chapter by its id, not merely say that something was late.
    QVERIFY2(logged.contains(QStringLiteral("quitting before these chapters were saved: ") + chapter->id),
        qPrintable(logged));

    // Nothing stored was lost, and the held save still lands in its turn.
    gate->release();
    // The queue can run empty only now that the held job has returned and the save behind it gets
    // its turn.
    QTRY_VERIFY(ArticleSaveQueue::isIdle());
    QCOMPARE(await(AppDb::articleDao().query(chapter->id))->text, text);
}

void TestHostFlow::closingTheWindowOverAFailedSaveAsksFirst()
{
    await(SettingUtils::isAgreeAgreement().setValue(true));
    HostRun run;
    QTRY_COMPARE(run.routes(), QStringList({"mainPageDesktop"}));
    const std::optional<HostRun::StoredBook> library = HostRun::storeBook(QStringLiteral("第一章"));
    QVERIFY(library);
    const QString id = library->chapter->id;
    // Gives the chapter a stored text while there is still room, so that the failing save is a
    // change to an existing text.
    await(ArticleHelper::updateText(id, QStringLiteral("　　已存的")));
    auto fault = std::make_unique<DbFault>(DbFault::Kind::Full);
    QVERIFY(fault->isActive());
    // More than SQLite's pages have room for: the save fails, and the writer sees why until it is stored.
    const QString typed = QStringLiteral("　　已存的") + QStringLiteral("春眠不觉晓，处处闻啼鸟。").repeated(750);
    // 12 characters 750 times and the 5 before them make 9,005, which is 27,015 bytes in UTF-8.
    TaskUtils::fireAndForget(ArticleHelper::updateText(id, typed), QStringLiteral("save"));
    const QString notice = ArticleSaveStatus::noticeText(QStringLiteral("磁盘空间不足"), QStringLiteral("第一章"));
    QTRY_VERIFY_WITH_TIMEOUT(ToastUtils::notice() && ToastUtils::notice()->isVisible(), 30000);
    QCOMPARE(ToastUtils::notice()->text(), notice);
    // The lower edge must lie inside the navigator, so that the notice is not cut off at the
    // bottom.
    QVERIFY(ToastUtils::notice()->geometry().bottom() < run.navigator()->height());
    saveShot(run.window(), QStringLiteral("unsaved_notice.png"));

    // The deadline is for slow saves: a failed one waits for the writer's answer however long it takes.
    run.window()->setQuitDeadline(std::chrono::milliseconds(300));
    QVERIFY(!run.window()->close());
    // Looks the button up anew at each call and gives null unless it is visible. A null therefore
    // means that the question is gone, and a button after that means that it was asked again.
    const auto answer = [&](int index) -> QWidget * {
        QWidget *dialog = run.findInRoutes(QStringLiteral("ovChoiceDialog"));
        QWidget *button
            = dialog ? dialog->findChild<QWidget *>(QStringLiteral("ovChoiceAnswer_%1").arg(index)) : nullptr;
        return button && button->isVisible() ? button : nullptr;
    };
    QTRY_VERIFY_WITH_TIMEOUT(answer(0), 30000);
    saveShot(run.window(), QStringLiteral("unsaved_question.png"));
    const QStringList texts{qobject_cast<OvDialogButton *>(answer(0))->text(),
        qobject_cast<OvDialogButton *>(answer(1))->text(), qobject_cast<OvDialogButton *>(answer(2))->text()};
    QCOMPARE(texts, ArticleCloseGuard::answers);
    // Trying again while the disk is still full asks again.
    click(answer(0));
    // The order of the two waits matters: the old question has to go first, or the second wait
    // would be met by the dialog still on screen.
    QTRY_VERIFY_WITH_TIMEOUT(!answer(0), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(answer(0), 30000);
    QCOMPARE(run.quitCount, 0);
    QVERIFY(ArticleSaveStatus::instance().isUnsaved(id));

    // Room is made: the next try stores the text and the program ends.
    fault.reset();
    click(answer(0));
    // No second close() is needed: the one asked for at the start goes on once the text is stored.
    QTRY_COMPARE_WITH_TIMEOUT(run.quitCount, 1, 30000);
    QVERIFY(run.savesIdleAtQuit);
    QCOMPARE(await(AppDb::articleDao().query(id))->text, typed);
    QVERIFY(!ToastUtils::notice());
}

void TestHostFlow::databaseThatCannotBeOpenedIsReportedAndKept_data()
{
    QTest::addColumn<bool>("unwritable");
    QTest::addColumn<QString>("reason");
    QTest::newRow("not a database") << false << QStringLiteral("文件不是可读取的数据库");
    QTest::newRow("cannot be written") << true << QStringLiteral("文件无法写入");
}

void TestHostFlow::databaseThatCannotBeOpenedIsReportedAndKept()
{
    // Prepares a file that start-up cannot use, lets the program meet it, and checks three things:
    // the message names file and reason, the run stays on the start page, and the file's bytes are
    // unchanged.
    QFETCH(bool, unwritable);
    QFETCH(QString, reason);
    const QString folder = QFileInfo(dbFile()).absolutePath();
    QDir().mkpath(folder);
    {
        QFile file(dbFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The first case gets 9,000 bytes of text, 18 for the phrase and that 500 times. The other
        // leaves the file empty, which SQLite accepts as a new database, so that the failure comes
        // from writing and not from reading.
        if (!unwritable)
            file.write(QByteArray("这不是数据库").repeated(500));
    }
    // Even for root: SQLite cannot write its journal where a folder of that name stands.
    if (unwritable)
        QVERIFY(QDir().mkpath(dbFile() + QStringLiteral("-journal")));
    // Taken after the preparation and before the run, so an equal digest at the end means that
    // start-up left the file as it was.
    const QByteArray before = digestOf(dbFile());
    HostRun run;
    // Set up before the first poll turns the event loop, so that the message lands in the
    // recorder.
    UiRecorder ui;
    QTRY_COMPARE(ui.log().size(), 1);
    const QString shown = ui.log().first();
    QVERIFY2(shown.startsWith(QStringLiteral("message:无法打开数据库|")), qPrintable(shown));
    QVERIFY2(shown.contains(dbFile()) && shown.contains(reason), qPrintable(shown));
    if (unwritable)
        QVERIFY2(shown.contains(QStringLiteral("“%1”").arg(folder)), qPrintable(shown));
    // No SQL and no English from SQLite: that goes to the log.
    QString plain = shown;
    // The file's path goes first because it contains the folder. The other way round, removing the
    // folder would break up the path, and the Latin letters of the file name would stay behind and
    // fail the check.
    plain.remove(dbFile()).remove(folder).remove(QStringLiteral("message:"));
    QVERIFY2(!plain.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))), qPrintable(shown));
    // Gives a wrong step to the next screen time to happen before the routes are compared.
    QTest::qWait(100);
    QCOMPARE(run.routes(), QStringList({"startPage"}));
    QCOMPARE(digestOf(dbFile()), before);
    if (unwritable) {
        QFile log(DiagnosticLog::filePath());
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString logged = QString::fromUtf8(log.readAll());
        QVERIFY2(logged.contains(QStringLiteral("unable to open database file")), qPrintable(logged));
    }
}

void TestHostFlow::damagedPreferencesAreToldBeforeTheConsent()
{
    const QString path = QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
                             .filePath(QStringLiteral("preferences.json"));
    QDir().mkpath(QFileInfo(path).absolutePath());
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Breaks off in the middle of an object, and in the consent's own entry. If half a file
        // were believed, the question expected at the end might not come.
        file.write(R"({"isAgreeAgreement": {"t": "bool", )");
    }
    HostRun run;
    UiRecorder ui;
    QTRY_VERIFY(!ui.log().isEmpty());
    const QString shown = ui.log().first();
    // Compared only as far as the dash: the rest of the renamed file's name is left open.
    QVERIFY2(
        shown.startsWith(QStringLiteral("message:设置已重置|设置文件“preferences.json”已损坏，所有设置已恢复为默认值。"
                                        "原来的文件已改名为“preferences.json.damaged-")),
        qPrintable(shown));
    // Then, as on a first start, the consent.
    QTRY_VERIFY(run.findInRoutes(QStringLiteral("agreementAgree")));
}

void TestHostFlow::uncaughtErrorsGoToTheLocalLog()
{
    const HostRun run;
    Thrower thrower;
    QEvent event(QEvent::User);
    // sendEvent() delivers at once, so the handler throws inside this call. The test gets to its
    // next line only if the application catches the exception on the way.
    QCoreApplication::sendEvent(&thrower, &event);
    TaskUtils::fireAndForget(
        []() -> QCoro::Task<> {
            // The co_return after it is never reached but makes the lambda a coroutine, so the
            // exception is kept in the task. In a plain function it would be thrown before
            // fireAndForget() was entered.
            throw std::runtime_error("a task nobody waited for");
            co_return;
        }(),
        QStringLiteral("background work"));
    QFile log(DiagnosticLog::filePath());
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    // Each entry carries where the error came from in front of its text: the event handler here,
    // the label given to fireAndForget() in the next check.
    QVERIFY2(text.contains(QStringLiteral("uncaught error in event handler: boom in a handler")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("background work: a task nobody waited for")), qPrintable(text));
    QVERIFY(log.fileName().startsWith(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)));
}

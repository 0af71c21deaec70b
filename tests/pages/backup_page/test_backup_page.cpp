/*
 * Checks the backup page: its texts, syncing at once with and without an account, the switch for
 * the editor's sync button, and the import row. The fixture supplies a scripted server and a log
 * of messages and file requests, so the tests observe the page through request counts, log entries
 * and the navigator's top route. init() builds the fixture and a window with a label in it, but
 * each test calls open() itself, after it has prepared the account or the server's reply.
 */
#include <memory>

#include <QLabel>
#include <QTest>

#include "core/logic/logic_registry.h"
#include "core/setting/setting_utils.h"
#include "core/setting/sp_utils.h"
#include "core/sync/sync_utils.h"
#include "pages/backup_page/backup_page.h"
#include "support/sync_fixture.h"
#include "support/test_window.h"
#include "widgets/kit_test_utils.h"
#include "widgets/ov_item/ov_item.h"
#include "widgets/ov_navigator/ov_navigator.h"
#include "widgets/ov_navigator/ov_route.h"
#include "widgets/ov_switch/ov_switch.h"
#include "widgets/ov_text/ov_text.h"
#include "widgets/ov_title_bar/ov_title_bar.h"

namespace {

// Used both to script the reply and to count requests, so the two cannot drift apart. It is
// computed before main() runs.
const QString syncPath = AppServer::path(QStringLiteral("sync/all/v2"));

} // namespace

class TestBackupPage final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { KitTest::useFixedFont(); }
    void init()
    {
        m_f = std::make_unique<SyncFixture>();
        // The setting is reached through a static accessor, not through the fixture, so it is read
        // again once the new fixture stands.
        SettingUtils::showEditorSyncButton().reload();
        m_window = std::make_unique<TestWindow>(QSize(420, 820));
        m_window->navigator()->pushPage(new QLabel(QStringLiteral("个人")));
    }
    void cleanup()
    {
        m_window.reset();
        TestWindow::settle();
        LogicRegistry::instance().clear();
        m_f.reset();
    }

    void showsItsRows();
    void syncNowSignedOutSendsNothing();
    void syncNowSendsAndCloses();
    void switchStoresTheSetting();
    void importAsksForAFile();
    void screenshots();

private:
    // Kept out of init() so that a test can sign in and script the server before the page exists.
    void open()
    {
        m_route = BackupPage::start();
        TestWindow::settle();
    }
    // Searches anew on each call and gives null when no widget has the name.
    QWidget *find(const QString &name) { return m_window->window()->findChild<QWidget *>(name); }

    std::unique_ptr<SyncFixture> m_f;
    std::unique_ptr<TestWindow> m_window;
    QPointer<OvRoute> m_route;
};

void TestBackupPage::showsItsRows()
{
    open();
    QWidget *root = m_window->window();
    QCOMPARE(root->findChild<OvTitleBar *>()->title(), QStringLiteral("同步备份"));
    for (const char *text : {"同步", "立即同步", "立即同步数据至云端", "显示写作页面同步按钮",
             "实时了解同步状态，黄点表示有修改未同步至云端", "恢复", "导入作品", "选择ov备份文件进行作品恢复"})
        QVERIFY2(KitTest::showsText(root, QString::fromUtf8(text)), text);
}

void TestBackupPage::syncNowSignedOutSendsNothing()
{
    open();
    KitTest::tap(find(QStringLiteral("backupSyncNow")));
    QTRY_VERIFY(m_f->uiLog().contains(QStringLiteral("toast:请先登录")));
    // The loading dialog goes as the refusal comes.
    QTRY_COMPARE(m_window->navigator()->topRoute(), m_route.data());
    // Counted last, after the refusal has been shown and the page is on top again, so a request
    // made on the way would be included.
    QCOMPARE(m_f->http().countTo(syncPath), 0);
}

void TestBackupPage::syncNowSendsAndCloses()
{
    m_f->signIn();
    // The 300 ms delay keeps the reply outstanding for a while, so the test passes through a sync
    // that is really under way.
    m_f->http().script(syncPath, TestReply::answer(0, QStringLiteral("成功"), QJsonObject()).delayedBy(300));
    open();
    KitTest::tap(find(QStringLiteral("backupSyncNow")));
    // The request has to be seen first. Before the sync starts isSyncing() is false as well, and
    // the next check would pass too early.
    QTRY_COMPARE(m_f->http().countTo(syncPath), 1);
    QTRY_VERIFY(!SyncUtils::isSyncing().value());
    QTRY_COMPARE(m_window->navigator()->topRoute(), m_route.data());
    // Two routes are the label from init() and the backup page, so no loading dialog is left
    // between or above them.
    QCOMPARE(m_window->navigator()->routes().size(), 2);
}

void TestBackupPage::switchStoresTheSetting()
{
    open();
    auto *toggle = qobject_cast<OvSwitch *>(find(QStringLiteral("backupSyncButtonSwitch")));
    // The cast gives null for a missing widget as well as for one of another type. The switch has
    // to start off, or the tap would turn it the other way.
    QVERIFY(toggle && !toggle->value());
    KitTest::tap(toggle);
    QTRY_VERIFY(SettingUtils::showEditorSyncButton().getValue());
    // Reads the store directly. With false as the default, true can only come from a value that
    // was written.
    QVERIFY(SpUtils::getBool(SettingUtils::showEditorSyncButton().key(), false));
    // The switch is looked up again instead of using toggle, so the check also holds when the page
    // has rebuilt it.
    QTRY_VERIFY(qobject_cast<OvSwitch *>(find(QStringLiteral("backupSyncButtonSwitch")))->value());
    KitTest::tap(find(QStringLiteral("backupSyncButtonSwitch")));
    QTRY_VERIFY(!SettingUtils::showEditorSyncButton().getValue());
    QTRY_VERIFY(!qobject_cast<OvSwitch *>(find(QStringLiteral("backupSyncButtonSwitch")))->value());
}

void TestBackupPage::importAsksForAFile()
{
    open();
    KitTest::tap(find(QStringLiteral("backupImport")));
    // Only the start of the entry is compared, so the details of the file request can change
    // freely.
    QTRY_VERIFY(std::any_of(m_f->uiLog().cbegin(), m_f->uiLog().cend(),
        [](const QString &entry) { return entry.startsWith(QStringLiteral("pick:")); }));
    // Nothing chosen: nothing imported, the page stays.
    QCOMPARE(m_window->navigator()->topRoute(), m_route.data());
}

void TestBackupPage::screenshots()
{
    open();
    for (const bool dark : {false, true}) {
        await(SettingUtils::themeMode().setValue(dark ? ThemeMode::Dark : ThemeMode::Light));
        // The switch follows the theme: off in the light picture and on in the dark one, so two
        // pictures cover both states.
        await(SettingUtils::showEditorSyncButton().setValue(dark));
        TestWindow::settle();
        KitTest::grab(m_window->window(), QStringLiteral("backup_page"),
            dark ? QStringLiteral("backup_page_dark") : QStringLiteral("backup_page_light"));
    }
    await(SettingUtils::themeMode().setValue(ThemeMode::Light));
}

QTEST_MAIN(TestBackupPage)
#include "test_backup_page.moc"

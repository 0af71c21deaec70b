/*
 * Clicks the sync button of the desktop editor's title bar once and checks that one click starts
 * exactly one sync and brings exactly one more request body to the fixture. The data rows vary the
 * button's layout and the part that is clicked. The fixture is made before the window and outlives
 * it, so saves and exchanges that closing the editor leaves behind can still finish against it.
 */
#include "test_editor_sync_button.h"

#include <QTest>

#include "core/helper/article_helper.h"
#include "core/helper/book_helper.h"
#include "core/logic/logic_utils.h"
#include "core/setting/setting_editor_layout.h"
#include "core/sync/sync_utils.h"
#include "core/utils/native_utils.h"
#include "desktop/editor_page_desktop.h"
#include "desktop/editor_title_bar_desktop.h"
#include "editor_mouse.h"
#include "pages/book_page/book_logic.h"
#include "platform/method_channel.h"
#include "support/sync_fixture.h"
#include "support/test_window.h"
#include "widgets/ov_navigator/ov_navigator.h"

TestEditorSyncButton::TestEditorSyncButton() = default;
TestEditorSyncButton::~TestEditorSyncButton() = default;

void TestEditorSyncButton::init()
{
    m_sync = std::make_unique<SyncFixture>();
    // The one font method gets a fixed answer, and every other call on the channel is answered as
    // not implemented.
    NativeUtils::channel().setMethodCallHandler(&m_channelContext, [](const MethodCall &call) {
        if (call.method == QLatin1String("getMacFontList"))
            return MethodAnswer::success(QVariant(QStringList{QStringLiteral("Songti SC")}));
        return MethodAnswer::notImplemented();
    });
    m_window = std::make_unique<TestWindow>(QSize(1280, 800));
}

void TestEditorSyncButton::cleanup()
{
    // The page is closed while its window still exists. It is looked up first because a test that
    // failed early may never have opened it.
    if (auto *page = m_window->window()->findChild<EditorPageDesktop *>())
        OvNavigator::back(page);
    TestWindow::settle();
    m_window.reset();
    TestWindow::settle();
    // Saves still waiting must end before the fixture goes, and settling then lets the exchanges
    // they may cause run out.
    await(ArticleHelper::flushPendingSaves());
    m_sync->settle();
    NativeUtils::channel().clearMethodCallHandler();
    m_sync.reset();
    // Each row writes this setting, so it is put back to keep the last row's layout out of later
    // tests.
    await(SettingEditorTitleBarType::setValue(EditorTitleBarType::LabelAndIcon));
}

void TestEditorSyncButton::oneClickSendsOneExchange_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("where");
    QTest::newRow("on the icon") << int(EditorTitleBarType::LabelAndIcon) << "icon";
    QTest::newRow("on the label") << int(EditorTitleBarType::LabelAndIcon) << "label";
    QTest::newRow("icon only") << int(EditorTitleBarType::OnlyIcon) << "icon";
    QTest::newRow("label only") << int(EditorTitleBarType::OnlyLabel) << "label";
}

void TestEditorSyncButton::oneClickSendsOneExchange()
{
    QFETCH(int, type);
    QFETCH(QString, where);
    await(SettingEditorTitleBarType::setValue(EditorTitleBarType(type)));
    m_sync->signIn();
    const std::optional<Book> book = await(
        BookHelper::insert(QStringLiteral("同步书"), QStringLiteral("作者"), QString(), QString(), false, false));
    QVERIFY(book);
    m_sync->settle();
    EditorPageDesktop::start(*book);
    QTRY_VERIFY(LogicUtils::find<BookLogic>());
    TestWindow::settle();
    // Signing in, inserting the book and opening the editor may all cause traffic of their own. It
    // has to run out before the counts below are taken, or it would be counted as the click's.
    m_sync->settle();
    auto *button = m_window->window()->findChild<EditorTitleBarSyncItem *>(QStringLiteral("editorTitleSync"));
    QVERIFY(button);
    QTRY_VERIFY(button->isVisible());
    const qsizetype exchanges = m_sync->sync().bodies.size();
    const int started = SyncUtils::startedSyncCount();
    // A part that the layout leaves out would have no area to click, hence the check for an empty
    // rectangle before its centre is used.
    const QRectF target = where == QLatin1String("icon") ? button->iconRect() : button->labelRect();
    QVERIFY(!target.isEmpty());
    QWidget *window = m_window->window();
    EditorMouse::clickAt(window, button->mapTo(window, target.center().toPoint()));
    // This wait ends as soon as the first sync starts. The same count is compared again after
    // settling, so a second sync started late by the same click fails the test.
    QTRY_COMPARE(SyncUtils::startedSyncCount(), started + 1);
    m_sync->settle();
    QCOMPARE(m_sync->sync().bodies.size(), exchanges + 1);
    QCOMPARE(SyncUtils::startedSyncCount(), started + 1);
    QTRY_VERIFY(!button->showsSpinner());
}

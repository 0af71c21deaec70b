/*
 * Tests the context menu of the shelf, from its list of entries to the layer that each one opens.
 * The menu is shown at a point in a real test window, a row is clicked by position, and the top
 * route is then read back as a short string. The popup is reached through PopupUtils rather than
 * through the navigator, so cleanup has to dismiss it separately.
 */
#include "test_shelf_context_menu.h"

#include <QAbstractAnimation>
#include <QTest>

#include "dialogs/book_dialog/add_or_edit_book_dialog.h"
#include "dialogs/bottom_dialog/shelf_setting_dialog.h"
#include "pages/home_page/shelf_context_menu.h"
#include "support/db_fixture.h"
#include "support/recording_ui_bridge.h"
#include "support/test_window.h"
#include "widgets/ov_dialog/ov_confirm_dialog.h"
#include "widgets/ov_navigator/ov_navigator.h"
#include "widgets/ov_navigator/ov_route.h"
#include "widgets/ov_popup/ov_list_popup.h"
#include "widgets/ov_popup/ov_popup_view.h"
#include "widgets/ov_popup/popup_utils.h"

TestShelfContextMenu::TestShelfContextMenu() = default;
TestShelfContextMenu::~TestShelfContextMenu() = default;

// The window comes last, once the database and the UI recorder are there, and gets an empty page
// as its first layer.
void TestShelfContextMenu::init()
{
    m_db = std::make_unique<DbFixture>();
    m_ui = std::make_unique<UiRecorder>();
    m_window = std::make_unique<TestWindow>(QSize(800, 600));
    m_window->navigator()->pushPage(new QWidget);
    TestWindow::settle();
}

// Takes things down in reverse. Settling after the window is gone lets pending events run while
// the recorder and the database still exist.
void TestShelfContextMenu::cleanup()
{
    PopupUtils::dismiss();
    m_window.reset();
    TestWindow::settle();
    m_ui.reset();
    m_db.reset();
}

QString TestShelfContextMenu::topLayer() const
{
    TestWindow::settle();
    OvRoute *route = m_window->navigator()->topRoute();
    QWidget *content = route ? route->content() : nullptr;
    if (!content)
        return QStringLiteral("nothing");
    // The same dialog adds and edits; without a book it is the one for a new work.
    if (auto *dialog = qobject_cast<AddOrEditBookDialog *>(content))
        return dialog->book() ? QStringLiteral("edit") : QStringLiteral("new book");
    // The settings sheet is searched for among the descendants, because it is not itself the
    // route's content.
    if (content->findChild<ShelfSettingDialog *>())
        return QStringLiteral("shelf settings");
    if (auto *confirm = qobject_cast<OvConfirmDialog *>(content))
        return QStringLiteral("confirm:") + confirm->title();
    return QStringLiteral("page");
}

void TestShelfContextMenu::entriesInOrder()
{
    QStringList titles;
    for (const OvPopupItem &item : ShelfContextMenu::items()) {
        titles << item.title;
        QVERIFY(item.enabled);
        QVERIFY(!item.isDanger);
        QVERIFY(item.onTap);
    }
    QCOMPARE(titles, (QStringList{QStringLiteral("新建作品"), QStringLiteral("书架设置"), QStringLiteral("导入作品")}));
}

// The row is the zero-based position in the menu and sets where the test clicks.
void TestShelfContextMenu::choosingAnEntryClosesTheMenuAndOpensItsLayer_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("opens");
    QTest::newRow("新建作品") << 0 << QStringLiteral("new book");
    QTest::newRow("书架设置") << 1 << QStringLiteral("shelf settings");
    QTest::newRow("导入作品") << 2 << QStringLiteral("confirm:导入作品 - ov格式");
}

void TestShelfContextMenu::choosingAnEntryClosesTheMenuAndOpensItsLayer()
{
    QFETCH(int, row);
    QFETCH(QString, opens);
    QWidget *window = m_window->window();
    const QPoint local(300, 200);
    ShelfContextMenu::show(window, window->mapToGlobal(local));
    QVERIFY(PopupUtils::isShowing());
    TestWindow::settle();
    auto *menu = PopupUtils::current()->findChild<OvListPopup *>();
    QVERIFY(menu);
    QCOMPARE(menu->items().size(), 3);
    // The menu opens at the pointer: its card starts near it.
    const QPoint menuAt = menu->mapTo(window, QPoint());
    // The sum of the x and y distances must stay under 40 pixels, which leaves room for a small
    // offset from the pointer.
    QVERIFY((menuAt - local).manhattanLength() < 40);

    menu->ensureBuilt();
    // Rows are taken as 32 pixels high and hit in the middle: row 2 is clicked at y = 32 * 2 + 16
    // = 80.
    const QPoint centre(menu->width() / 2, 32 * row + 16);
    QWidget *entry = menu->childAt(centre);
    QVERIFY(entry);
    QTest::mouseClick(entry, Qt::LeftButton, {}, entry->mapFrom(menu, centre));
    // Checked with no settling in between, so the menu must close within the click itself.
    QVERIFY(!PopupUtils::isShowing());
    // Jumps running animations to their end instead of waiting for them.
    for (QAbstractAnimation *rise : window->findChildren<QAbstractAnimation *>())
        rise->setCurrentTime(rise->totalDuration());
    QTRY_COMPARE(topLayer(), opens);
    // The empty page and the one new layer.
    QCOMPARE(m_window->navigator()->routes().size(), 2);
}

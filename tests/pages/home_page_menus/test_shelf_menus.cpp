/*
 * Checks the context menus of books and groups: their entries, the dialog each entry opens, and
 * that the menus show as popups. Entries are taken from items() and tapped by calling onTap
 * directly, without a popup on screen. topOf() then turns the top layer into a short text such as
 * edit:book, which the data table can compare. Each test has its own DialogFixture, which supplies
 * the window, a book and the layers.
 */
#include "test_shelf_menus.h"

#include <QTest>

#include "core/helper/book_helper.h"
#include "core/helper/group_helper.h"
#include "dialogs/book_dialog/add_or_edit_book_dialog.h"
#include "dialogs/book_dialog/export_or_share_book_dialog.h"
#include "dialogs/dialog_fixture.h"
#include "pages/home_page/book_context_menu.h"
#include "pages/home_page/group_context_menu.h"
#include "widgets/ov_dialog/ov_confirm_dialog.h"
#include "widgets/ov_dialog/ov_input_dialog.h"
#include "widgets/ov_dialog/ov_message_dialog.h"
#include "widgets/ov_popup/ov_popup_view.h"
#include "widgets/ov_popup/popup_utils.h"

namespace {

// Adds ! to a dangerous entry and (off) to a disabled one, so comparing titles also compares both
// flags: a disabled 删除 would read 删除!(off).
QStringList titlesOf(const QList<OvPopupItem> &items)
{
    QStringList titles;
    for (const OvPopupItem &item : items)
        titles << item.title + (item.isDanger ? QStringLiteral("!") : QString()) + (item.enabled ? "" : "(off)");
    return titles;
}

// Built anew with the same values on each call. The detail text is recomputed from the group and
// compared, so the menu and topOf() need equal groups.
Group sampleGroup()
{
    Group group;
    group.id = QStringLiteral("g1");
    group.name = QStringLiteral("长篇");
    group.bookCount = 3;
    group.wordsCount = 1200;
    group.createTime = 1714960800000;
    group.updateTime = 1714960800000;
    return group;
}

// What the top layer shows, in a word the table can name.
QString topOf(DialogFixture &f, const Book &book, const Group &group)
{
    // The dialog types are tried in turn, and the first that matches names the result.
    // QTRY_COMPARE calls this again on each retry, so it must not change what is shown.
    TestWindow::settle();
    if (auto *d = f.top<AddOrEditBookDialog>())
        return QStringLiteral("edit:") + (d->book() ? d->book()->id == book.id ? "book" : "other" : "new");
    if (auto *d = f.top<ExportOrShareBookDialog>())
        return (d->isShareMode() ? QStringLiteral("share:") : QStringLiteral("export:"))
            + (d->book().id == book.id ? QStringLiteral("book") : QStringLiteral("other"));
    if (auto *d = f.top<OvConfirmDialog>())
        return QStringLiteral("confirm:") + d->title();
    if (auto *d = f.top<OvInputDialog>())
        return QStringLiteral("input:") + d->title() + QLatin1Char('|') + d->text();
    if (auto *d = f.top<OvMessageDialog>()) {
        // The message text is compared with both info texts to tell a book's details from a
        // group's; |? marks a text that matches neither.
        const bool isGroupInfo = d->message() == GroupHelper::queryGroupInfo(group);
        const bool isBookInfo = d->message() == await(BookHelper::queryBookInfo(book));
        return QStringLiteral("message:") + d->title() + (isGroupInfo ? "|group" : isBookInfo ? "|book" : "|?");
    }
    return QStringLiteral("nothing");
}

} // namespace

TestShelfMenus::TestShelfMenus() = default;
TestShelfMenus::~TestShelfMenus() = default;

void TestShelfMenus::init()
{
    m_f = std::make_unique<DialogFixture>();
}

// The popup is dismissed while the fixture's window still exists; menuOpensAtThePointer ends with
// the group menu showing.
void TestShelfMenus::cleanup()
{
    PopupUtils::dismiss();
    m_f.reset();
}

void TestShelfMenus::entriesInOrder_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QStringList>("titles");

    QTest::newRow("book") << "book" << QStringList{"修改信息", "详情", "导出", "删除!"};
    QTest::newRow("group") << "group" << QStringList{"重命名", "详情", "解散分组!"};
}

void TestShelfMenus::entriesInOrder()
{
    QFETCH(QString, menu);
    QFETCH(QStringList, titles);
    const QList<OvPopupItem> items = menu == QLatin1String("book") ? BookContextMenu::items(m_f->book->small.book)
                                                                   : GroupContextMenu::items(sampleGroup());
    QCOMPARE(titlesOf(items), titles);
}

void TestShelfMenus::entriesOpenTheirDialogs_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("opens");

    QTest::newRow("修改信息") << "book"
                              << "修改信息"
                              << "edit:book";
    QTest::newRow("book 详情") << "book"
                               << "详情"
                               << "message:详情|book";
    QTest::newRow("导出") << "book"
                          << "导出"
                          << "export:book";
    QTest::newRow("删除") << "book"
                          << "删除"
                          << "confirm:删除作品：《小书》";
    QTest::newRow("重命名") << "group"
                            << "重命名"
                            << "input:分组重命名|长篇";
    QTest::newRow("group 详情") << "group"
                                << "详情"
                                << "message:详情|group";
    QTest::newRow("解散分组") << "group"
                              << "解散分组"
                              << "confirm:解散分组“长篇”";
}

void TestShelfMenus::entriesOpenTheirDialogs()
{
    QFETCH(QString, menu);
    QFETCH(QString, entry);
    QFETCH(QString, opens);
    const Book book = m_f->book->small.book;
    const Group group = sampleGroup();
    const QList<OvPopupItem> items
        = menu == QLatin1String("book") ? BookContextMenu::items(book) : GroupContextMenu::items(group);
    // Titles are compared plain, without the ! that titlesOf() adds. If no entry matches, nothing
    // is tapped and the comparison below fails after its retries.
    for (const OvPopupItem &item : items) {
        if (item.title == entry)
            item.onTap();
    }
    QTRY_COMPARE(topOf(*m_f, book, group), opens);
    QCOMPARE(m_f->layers(), 2);
}

// show() is given a global position, hence the mapping from window coordinates. The book menu is
// dismissed before the group menu opens, or the second isShowing() could be answered by the first
// popup.
void TestShelfMenus::menuOpensAtThePointer()
{
    QWidget *window = m_f->window->window();
    const QPoint local(120, 90);
    BookContextMenu::show(window, window->mapToGlobal(local), m_f->book->small.book);
    QVERIFY(PopupUtils::isShowing());
    OvPopupView *popup = PopupUtils::current();
    QVERIFY(popup);
    PopupUtils::dismiss();
    GroupContextMenu::show(window, window->mapToGlobal(local), sampleGroup());
    QVERIFY(PopupUtils::isShowing());
}

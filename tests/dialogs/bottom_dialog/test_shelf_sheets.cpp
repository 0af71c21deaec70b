/*
 * Tests the bottom sheets for a book and for a group: which buttons they show, and what a press on
 * each opens. A test shows a sheet without waiting for its result, finds a button by caption,
 * presses it, and then looks at the top layer of the window. The helpers turn that layer, or the
 * rows of the sort page, into plain strings, so a wrong outcome shows up in the comparison. A new
 * DialogFixture for each run lets the layer counts start from the single page beneath.
 */
#include "test_shelf_sheets.h"

#include <QTest>

#include "core/database/group/group_dao.h"
#include "core/helper/book_helper.h"
#include "core/utils/id_utils.h"
#include "core/utils/task_utils.h"
#include "dialogs/book_dialog/add_or_edit_book_dialog.h"
#include "dialogs/book_dialog/export_or_share_book_dialog.h"
#include "dialogs/bottom_dialog/book_bottom_dialog.h"
#include "dialogs/bottom_dialog/group_bottom_dialog.h"
#include "dialogs/dialog_fixture.h"
#include "pages/sort_page/sort_page.h"
#include "widgets/ov_assets/ov_assets.h"
#include "widgets/ov_dialog/ov_confirm_dialog.h"
#include "widgets/ov_dialog/ov_dialog_item_circle.h"
#include "widgets/ov_dialog/ov_input_dialog.h"
#include "widgets/ov_dialog/ov_message_dialog.h"
#include "widgets/ov_theme/ov_theme_utils.h"

namespace {

// A group that is built in memory and not stored, enough for sheets that need just an id and a
// name.
Group sampleGroup()
{
    Group group;
    group.id = QStringLiteral("g1");
    group.name = QStringLiteral("长篇");
    return group;
}

// Any kind other than "book" gives the group sheet, which ignores the book passed in. The sheet
// has no parent at this point; the tests hold it by QPointer where they check that closing frees
// it.
OvBottomDialog *makeSheet(const QString &kind, const Book &book)
{
    if (kind == QLatin1String("book"))
        return new BookBottomDialog(book);
    return new GroupBottomDialog(sampleGroup());
}

// Settles before searching, as the lookup finds just the children that exist by then. Gives
// nullptr when no caption matches, so callers check the result before pressing.
OvDialogItemCircle *circle(QWidget *sheet, const QString &caption)
{
    TestWindow::settle();
    for (OvDialogItemCircle *item : sheet->findChildren<OvDialogItemCircle *>()) {
        if (item->caption() == caption)
            return item;
    }
    return nullptr;
}

// The kind of the top layer's content.
QString topKind(DialogFixture &f)
{
    // top<T>() serves as a type test here: the first type that matches names the layer. Dialogs
    // with a title add it after the kind, so a delete prompt reads "confirm:删除作品：《小书》" and cannot
    // pass for another confirmation.
    if (f.top<AddOrEditBookDialog>())
        return QStringLiteral("edit");
    // One dialog class serves both tasks, so the mode decides the word.
    if (auto *d = f.top<ExportOrShareBookDialog>())
        return d->isShareMode() ? QStringLiteral("share") : QStringLiteral("export");
    if (auto *d = f.top<OvConfirmDialog>())
        return QStringLiteral("confirm:") + d->title();
    if (auto *d = f.top<OvInputDialog>())
        return QStringLiteral("input:") + d->title();
    if (auto *d = f.top<OvMessageDialog>())
        return QStringLiteral("message:") + d->title();
    // Also the answer for a layer of a type not asked about above, such as the bare page.
    return QStringLiteral("nothing");
}

// The caller gets the group that the insert hands back rather than the local one.
Group storeGroup(const QString &name)
{
    Group group;
    group.id = IdUtils::createUUID();
    group.sync = SyncMark::add;
    group.name = name;
    return *await(AppDb::groupDao().insert(group));
}

// Stores in two steps: the insert call takes no group, so the row is written again once groupId is
// set. Both steps are awaited, so the book is in its group before a sheet asks for it.
Book storeBook(const QString &name, const QString &groupId)
{
    Book book = *await(BookHelper::insert(name, QStringLiteral("某"), QString(), QString(), false, false));
    book.groupId = groupId;
    await(AppDb::run([book](QSqlDatabase &db) { RowSql::write(db, book); }));
    return book;
}

// Presses the sheet's button and gives the ids the sort page that opened lists, in order.
QStringList sortPageIds(DialogFixture &f, OvBottomDialog *sheet, const QString &caption)
{
    // The test has to go on while the sheet is open, so the result of show() is not waited for.
    TaskUtils::fireAndForget(sheet->show(), QStringLiteral("sheet under test"));
    OvDialogItemCircle *item = circle(sheet, caption);
    // Failures come back as a one-item list because QVERIFY does a bare return, which a function
    // with a return value cannot use. The caller's comparison then prints the reason.
    if (!item)
        return {QStringLiteral("no button")};
    DialogFixture::press(item, QStringLiteral("ovDialogItemCircle"));
    SortPage *page = nullptr;
    // The page is not expected right after the press, so this settles up to 50 times and stops at
    // the first round that finds it.
    for (int i = 0; i < 50 && !page; ++i) {
        BookFixture::settle();
        page = f.top<SortPage>();
    }
    if (!page)
        return {QStringLiteral("no sort page")};
    QStringList ids;
    for (const SortItem &row : page->sortItems().value())
        ids << SortItems::idOf(row);
    return ids;
}

} // namespace

TestShelfSheets::TestShelfSheets() = default;
TestShelfSheets::~TestShelfSheets() = default;

void TestShelfSheets::init()
{
    // Runs before each data row too, so no stored book, group or open layer carries over from one
    // row to the next.
    m_f = std::make_unique<DialogFixture>();
}

void TestShelfSheets::cleanup()
{
    m_f.reset();
}

// A trailing "!" in a caption marks a danger button, so one string list checks text, order and
// danger state together. Icons are given as bare names and completed in the test.
void TestShelfSheets::buttonsInOrder_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QStringList>("icons");

    QTest::newRow("book") << "book" << QStringList{"修改信息", "分享作品", "导出作品", "作品排序", "详情", "删除作品!"}
                          << QStringList{"ic_common_book", "ic_common_send", "ic_common_export", "ic_common_sort_thin",
                                 "ic_common_details", "ic_common_delete"};
    QTest::newRow("group") << "group" << QStringList{"重命名", "分组排序", "详情", "解散分组!"}
                           << QStringList{"ic_common_book", "ic_common_sort", "ic_common_details", "ic_common_delete"};
}

void TestShelfSheets::buttonsInOrder()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, captions);
    QFETCH(QStringList, icons);
    // The static list is checked first, without a widget; the sheet built from it is compared
    // further down.
    const QList<SheetButton> buttons = kind == QLatin1String("book") ? BookBottomDialog::buttons(m_f->book->small.book)
                                                                     : GroupBottomDialog::buttons(sampleGroup());
    QStringList shownCaptions;
    QStringList shownIcons;
    for (const SheetButton &button : buttons) {
        shownCaptions << button.caption + (button.isDanger ? QStringLiteral("!") : QString());
        shownIcons << button.icon;
        // The path is the failure message, so a missing asset is named at once.
        QVERIFY2(OvAssets::exists(button.icon), qPrintable(button.icon));
    }
    QCOMPARE(shownCaptions, captions);
    // "ic_common_book" becomes "assets/icons/ic_common_book.png", the form the buttons carry.
    QStringList paths;
    for (const QString &icon : icons)
        paths << QStringLiteral("assets/icons/") + icon + QStringLiteral(".png");
    QCOMPARE(shownIcons, paths);

    // The sheet shows the same buttons, danger ones in the danger colour.
    OvBottomDialog *sheet = makeSheet(kind, m_f->book->small.book);
    TaskUtils::fireAndForget(sheet->show(), QStringLiteral("sheet under test"));
    TestWindow::settle();
    QStringList onSheet;
    for (OvDialogItemCircle *item : sheet->findChildren<OvDialogItemCircle *>()) {
        onSheet << item->caption() + (item->isDanger() ? QStringLiteral("!") : QString());
        if (item->isDanger())
            QCOMPARE(item->captionColor(), OvThemeUtils::appTheme().value().danger);
    }
    // Compares the order in which the circles are found as well, not just the set of captions.
    QCOMPARE(onSheet, captions);
}

// The last column uses the words of topKind(). "详情" exists on both sheets, so those two row names
// carry the kind to stay distinct.
void TestShelfSheets::sheetClosesBeforeTheNextDialog_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("opens");

    QTest::newRow("修改信息") << "book"
                              << "修改信息"
                              << "edit";
    QTest::newRow("分享作品") << "book"
                              << "分享作品"
                              << "share";
    QTest::newRow("导出作品") << "book"
                              << "导出作品"
                              << "export";
    QTest::newRow("book 详情") << "book"
                               << "详情"
                               << "message:详情";
    QTest::newRow("删除作品") << "book"
                              << "删除作品"
                              << "confirm:删除作品：《小书》";
    QTest::newRow("重命名") << "group"
                            << "重命名"
                            << "input:分组重命名";
    QTest::newRow("group 详情") << "group"
                                << "详情"
                                << "message:详情";
    QTest::newRow("解散分组") << "group"
                              << "解散分组"
                              << "confirm:解散分组“长篇”";
}

void TestShelfSheets::sheetClosesBeforeTheNextDialog()
{
    QFETCH(QString, kind);
    QFETCH(QString, caption);
    QFETCH(QString, opens);
    // The QPointer turns null when the sheet is deleted, which is how the end of the test sees
    // that it was freed.
    QPointer<OvBottomDialog> sheet = makeSheet(kind, m_f->book->small.book);
    TaskUtils::fireAndForget(sheet->show(), QStringLiteral("sheet under test"));
    TestWindow::settle();
    // The page and the sheet.
    QCOMPARE(m_f->layers(), 2);
    OvDialogItemCircle *item = circle(sheet, caption);
    QVERIFY(item);
    DialogFixture::press(item, QStringLiteral("ovDialogItemCircle"));
    // Retries, since the next dialog may open some event loop rounds after the press. Once it is
    // on top, a sheet still lying under it would make the count below 3 instead of 2.
    QTRY_COMPARE(topKind(*m_f), opens);
    // The page and the new dialog: the sheet is gone, and freed.
    QCOMPARE(m_f->layers(), 2);
    QTRY_VERIFY(!sheet);
}

void TestShelfSheets::cancelClosesTheSheet()
{
    QPointer<OvBottomDialog> sheet = new BookBottomDialog(m_f->book->small.book);
    TaskUtils::fireAndForget(sheet->show(), QStringLiteral("sheet under test"));
    TestWindow::settle();
    DialogFixture::press(sheet, QStringLiteral("ovDialogCancel"));
    // Back to the page alone: cancelling opens nothing in place of the sheet.
    QTRY_COMPARE(m_f->layers(), 1);
    QTRY_VERIFY(!sheet);
}

// One row picks a book inside a group, the other a book outside any group; the same button must
// list different books.
void TestShelfSheets::bookSortOpensForTheBooksGroup_data()
{
    QTest::addColumn<bool>("inGroup");
    QTest::newRow("book in a group") << true;
    QTest::newRow("book on the shelf") << false;
}

void TestShelfSheets::bookSortOpensForTheBooksGroup()
{
    QFETCH(bool, inGroup);
    const Group group = storeGroup(QStringLiteral("长篇"));
    const Book grouped = storeBook(QStringLiteral("组内"), group.id);
    const Book loose = storeBook(QStringLiteral("架上"), QString());
    const Book small = m_f->book->small.book;
    const Book &chosen = inGroup ? grouped : small;
    // The sort page lists the chosen book's neighbours and no others. For the grouped book that is
    // itself alone; for the fixture's book it is that book and then "架上", which was stored later,
    // while "组内" stays out.
    const QStringList expected = inGroup ? QStringList{grouped.id} : QStringList{small.id, loose.id};

    QCOMPARE(sortPageIds(*m_f, new BookBottomDialog(chosen), QStringLiteral("作品排序")), expected);
    // The sheet went first: the page is the only thing over the shelf.
    QCOMPARE(m_f->layers(), 2);
}

// The sheet is opened for the first group, yet the page has to list both, in the order they were
// stored.
void TestShelfSheets::groupSortOpensForTheGroups()
{
    const Group first = storeGroup(QStringLiteral("甲"));
    const Group second = storeGroup(QStringLiteral("乙"));
    // The extra parentheses keep the commas of the braced list from splitting the macro's
    // arguments.
    QCOMPARE(sortPageIds(*m_f, new GroupBottomDialog(first), QStringLiteral("分组排序")),
        (QStringList{first.id, second.id}));
    QCOMPARE(m_f->layers(), 2);
}

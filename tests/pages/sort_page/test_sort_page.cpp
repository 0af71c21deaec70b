/*
 * Tests the page that reorders books or groups, from the way it is opened to the `seq` values it
 * stores. Tests fill a fresh database under a fixed clock, open the page, drag rows with synthetic
 * mouse events, then tap "完成" or go back and read the rows again. m_page has to be set, normally
 * by waitForPage(), before shownTitles(), dragRow() or tapDone() can be used. Advancing the clock
 * after the inserts lets updateTime show which rows were written.
 */
#include <memory>
#include <optional>

#include <QAbstractAnimation>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QSqlDatabase>
#include <QTest>

#include "core/database/app_db.h"
#include "core/database/book/book_dao.h"
#include "core/database/group/group_dao.h"
#include "core/event/events.h"
#include "core/helper/row_sql.h"
#include "core/sync/sync_utils.h"
#include "core/utils/id_utils.h"
#include "core/utils/task_utils.h"
#include "core/utils/time_utils.h"
#include "dialogs/bottom_dialog/book_bottom_dialog.h"
#include "dialogs/bottom_dialog/group_bottom_dialog.h"
#include "pages/sort_page/sort_list.h"
#include "pages/sort_page/sort_page.h"
#include "pages/sort_page/sort_row.h"
#include "support/db_fixture.h"
#include "support/event_recorder.h"
#include "support/recording_ui_bridge.h"
#include "support/test_window.h"
#include "widgets/kit_test_utils.h"
#include "widgets/ov_dialog/ov_dialog_item_circle.h"
#include "widgets/ov_drag/ov_drag_controller.h"
#include "widgets/ov_navigator/ov_navigator.h"
#include "widgets/ov_theme/ov_theme_utils.h"
#include "widgets/ov_title_bar/ov_title_bar.h"
#include "widgets/ov_title_bar/ov_title_bar_icon_menu.h"
#include "widgets/ov_title_bar/ov_title_bar_text_menu.h"

namespace {

// 2024-05-06 10:00:00 local time.
qint64 start()
{
    // init() fixes the clock to this value. A row left alone keeps it as updateTime, while one
    // written after advance(1000) shows start() + 1000.
    return QDateTime(QDate(2024, 5, 6), QTime(10, 0)).toMSecsSinceEpoch();
}

// Returns the row that the insert hands back, dereferenced without a check, so the insert has to
// succeed.
Group addGroup(const QString &name, qint64 seq)
{
    Group group;
    RowSql::stampNew(group, IdUtils::createUUID(), TimeUtils::now());
    group.name = name;
    group.seq = seq;
    return *await(AppDb::groupDao().insert(group));
}

// An empty groupId puts the book on the shelf. The id need not belong to an existing group, which
// the listing tests use.
Book addBook(const QString &name, const QString &groupId, qint64 seq)
{
    Book book;
    RowSql::stampNew(book, IdUtils::createUUID(), TimeUtils::now());
    book.name = name;
    book.groupId = groupId;
    book.seq = seq;
    return *await(AppDb::bookDao().insert(book));
}

// Looks the row up by id whatever its sync mark, so rows marked SyncMark::del are found as well;
// bookDeletedMeanwhileStaysDeleted() depends on that.
template <typename Row> std::optional<Row> stored(const QString &id)
{
    return await(AppDb::run([id](QSqlDatabase &db) { return RowSql::find<Row>(db, id); }));
}

// Changes the sync column alone, by direct SQL, so seq and updateTime stay as they were. With
// SyncMark::del the row counts as deleted but remains in the table. A table name cannot be a bound
// parameter, so it is put into the text, while mark and id are bound.
template <typename Row> void setMark(const Row &row, const QString &mark)
{
    await(AppDb::run([id = row.id, mark](QSqlDatabase &db) {
        SqlUtils::exec(db, QStringLiteral("UPDATE %1 SET sync = ? WHERE id = ?").arg(RowSql::table<Row>()), {mark, id});
    }));
}

} // namespace

class TestSortPage : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void reorderRule_data();
    void reorderRule();
    void listsTheBooksOfOneGroup_data();
    void listsTheBooksOfOneGroup();
    void dragThenDoneStoresTheOrder_data();
    void dragThenDoneStoresTheOrder();
    void onlyTheHandleDrags();
    void backStoresNothing();
    void failedStoreKeepsThePageOpen();
    void bookDeletedMeanwhileStaysDeleted();
    void sortsGroups();
    void sheetsOpenTheSortPage_data();
    void sheetsOpenTheSortPage();
    void looksRight();

private:
    // Opens the sort page of the group ("" = the shelf) and waits until it shows.
    void openBooks(const QString &groupId);
    void openGroups();
    void waitForPage();
    QStringList shownTitles() const;
    // Drags the row at index `from` by its handle into gap `gap` (0 .. count) with mouse events.
    void dragRow(int from, int gap, bool release = true);
    void tapDone();
    void waitUntilClosed();

    std::unique_ptr<DbFixture> m_db;
    std::unique_ptr<UiRecorder> m_ui;
    std::unique_ptr<EventRecorder> m_events;
    std::unique_ptr<TestWindow> m_window;
    // Becomes null by itself when the page is destroyed, so QVERIFY(m_page) also tells whether the
    // page still exists.
    QPointer<SortPage> m_page;
    // The task returned by SortPage's start functions. It becomes ready when the page has closed,
    // which is what waitUntilClosed() waits for. It stays empty in tests that open the page
    // another way.
    std::optional<QCoro::Task<>> m_opened;
    // The count of started syncs keeps running across tests, so only the difference from this
    // value means anything.
    int m_syncsBefore = 0;
    // The last drag position, in the coordinates of the dragged handle. A test that called
    // dragRow() without release uses it to let go at the same place.
    QPoint m_lastDest;
};

void TestSortPage::init()
{
    KitTest::useFixedFont();
    m_db = std::make_unique<DbFixture>();
    // Fixed before any row is added, so that the rows are stamped with start().
    TimeUtils::setFixedNow(start());
    m_ui = std::make_unique<UiRecorder>();
    m_events = std::make_unique<EventRecorder>();
    m_window = std::make_unique<TestWindow>(QSize(420, 560));
    // A blank page underneath gives the sort page something to return to, and is one of the two
    // routes counted in sheetsOpenTheSortPage().
    m_window->navigator()->pushPage(new QWidget);
    SyncUtils::isNeedSync().set(false);
    m_syncsBefore = SyncUtils::startedSyncCount();
    TestWindow::settle();
}

void TestSortPage::cleanup()
{
    // A test that stops halfway can leave a drag running; it is cancelled while its widgets still
    // exist. existing() may give null, hence the test.
    if (OvDragController *drag = OvDragController::existing())
        drag->cancel();
    m_opened.reset();
    m_page = nullptr;
    m_window.reset();
    TestWindow::settle();
    m_events.reset();
    m_ui.reset();
    m_db.reset();
}

void TestSortPage::waitForPage()
{
    // On a timeout the macro returns from this helper only, not from the test. m_page is then
    // still null, which is why callers check it with QVERIFY after opening.
    QTRY_VERIFY_WITH_TIMEOUT(
        m_window->navigator()->topRoute() && qobject_cast<SortPage *>(m_window->navigator()->topRoute()->content()),
        5000);
    m_page = qobject_cast<SortPage *>(m_window->navigator()->topRoute()->content());
    TestWindow::settle();
    QCoreApplication::processEvents();
}

void TestSortPage::openBooks(const QString &groupId)
{
    // The task is kept and not awaited: it ends only when the page closes, so waiting here would
    // block the test before it could drag anything.
    m_opened.emplace(SortPage::startByBooks(groupId));
    waitForPage();
}

void TestSortPage::openGroups()
{
    m_opened.emplace(SortPage::startByGroups());
    waitForPage();
}

// Titles in the current order of the rows on screen, stored or not. Books appear inside 《》, groups
// by their bare name.
QStringList TestSortPage::shownTitles() const
{
    QStringList titles;
    for (const SortRow *row : m_page->list()->rows())
        titles << row->title();
    return titles;
}

// Gap i lies before row i, and gap `count` after the last row; with four rows, gap 4 aims 5 px
// above the bottom of row 3. All positions are worked out before the press, while the rows are
// still at rest.
void TestSortPage::dragRow(int from, int gap, bool release)
{
    const QList<SortRow *> rows = m_page->list()->rows();
    QWidget *handle = rows.at(from)->handle();
    const QRect target = gap < rows.size() ? rows.at(gap)->geometry() : rows.last()->geometry();
    // Just below the top of the row the gap is before, or just above the bottom of the last row.
    const int y = gap < rows.size() ? target.top() + 5 : target.bottom() - 5;
    // Row geometry is relative to the rows' parent, but mouse events sent to the handle need
    // handle coordinates, hence the mapping.
    QWidget *content = rows.at(from)->parentWidget();
    const QPoint grip = handle->rect().center();
    // Straight up or down, along the column of the handles.
    const QPoint dest(grip.x(), handle->mapFrom(content, QPoint(0, y)).y());
    QTest::mousePress(handle, Qt::LeftButton, {}, grip);
    // A drag starts only after the pointer has travelled the start distance, so this first move
    // goes 2 px beyond it. The next one goes to the gap.
    QTest::mouseMove(handle, grip + QPoint(0, QApplication::startDragDistance() + 2));
    QVERIFY(OvDragController::instance()->isDragging());
    QTest::mouseMove(handle, dest);
    m_lastDest = dest;
    if (release)
        QTest::mouseRelease(handle, Qt::LeftButton, {}, dest);
}

void TestSortPage::tapDone()
{
    auto *done = m_page->findChild<OvTitleBarTextMenu *>(QStringLiteral("sortPageDone"));
    QVERIFY(done);
    QCOMPARE(done->text(), QStringLiteral("完成"));
    QTest::mouseClick(done, Qt::LeftButton, {}, done->rect().center());
}

// The finished task alone does not show what is on top, so the route is checked as well; having no
// route at all is accepted.
void TestSortPage::waitUntilClosed()
{
    QTRY_VERIFY_WITH_TIMEOUT(m_opened && m_opened->isReady(), 5000);
    QVERIFY(
        !m_window->navigator()->topRoute() || !qobject_cast<SortPage *>(m_window->navigator()->topRoute()->content()));
}

// newIndex is a gap counted with the row still in place. Taking the row out shifts later gaps down
// by one, so 0 to gap 2 ends at 1, while 3 to gap 0 stays 0. For row 1, gaps 1 and 2 both mean no
// change.
void TestSortPage::reorderRule_data()
{
    QTest::addColumn<int>("oldIndex");
    QTest::addColumn<int>("newIndex");
    QTest::addColumn<int>("target");
    QTest::newRow("down by one") << 0 << 2 << 1;
    QTest::newRow("to the end") << 0 << 4 << 3;
    QTest::newRow("to the top") << 3 << 0 << 0;
    QTest::newRow("onto its own gap") << 1 << 1 << 1;
    QTest::newRow("onto the gap after itself") << 1 << 2 << 1;
    QTest::newRow("up by one") << 2 << 1 << 1;
}

void TestSortPage::reorderRule()
{
    QFETCH(int, oldIndex);
    QFETCH(int, newIndex);
    QFETCH(int, target);
    QCOMPARE(SortPage::targetIndex(oldIndex, newIndex), target);
}

void TestSortPage::listsTheBooksOfOneGroup_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<QStringList>("titles");
    QTest::newRow("a group") << QStringLiteral("live")
                             << QStringList{QStringLiteral("《组一》"), QStringLiteral("《组二》")};
    // The empty id lists the shelf together with books whose group is deleted or does not exist,
    // so that these stay reachable. The order follows seq: 2, 4, 5, 6.
    QTest::newRow("the shelf, with books of gone groups")
        << QString()
        << QStringList{QStringLiteral("《架一》"), QStringLiteral("《架二》"), QStringLiteral("《删组书》"),
               QStringLiteral("《无组书》")};
    // Asked for by its id, a deleted group still lists its book, which the shelf shows too.
    QTest::newRow("a deleted group") << QStringLiteral("deleted") << QStringList{QStringLiteral("《删组书》")};
}

void TestSortPage::listsTheBooksOfOneGroup()
{
    QFETCH(QString, which);
    QFETCH(QStringList, titles);
    const Group live = addGroup(QStringLiteral("活"), 0);
    const Group deleted = addGroup(QStringLiteral("删"), 1);
    setMark(deleted, SyncMark::del);
    // Books are added out of seq order, so a list in insertion order would fail the comparison.
    addBook(QStringLiteral("架二"), QString(), 4);
    addBook(QStringLiteral("组二"), live.id, 3);
    addBook(QStringLiteral("删组书"), deleted.id, 5);
    addBook(QStringLiteral("组一"), live.id, 1);
    addBook(QStringLiteral("架一"), QString(), 2);
    addBook(QStringLiteral("无组书"), QStringLiteral("nogroup"), 6);
    // With seq 0 this book would head the shelf if deleted rows were listed.
    const Book gone = addBook(QStringLiteral("已删"), QString(), 0);
    setMark(gone, SyncMark::del);

    const QString groupId = which == QLatin1String("live") ? live.id : which.isEmpty() ? QString() : deleted.id;
    openBooks(groupId);
    QVERIFY(m_page);
    QCOMPARE(shownTitles(), titles);
    QCOMPARE(m_page->sortItems().size(), titles.size());
}

void TestSortPage::dragThenDoneStoresTheOrder_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("gap");
    QTest::addColumn<QStringList>("order");
    QTest::newRow("down by one") << 0 << 2 << QStringList{"b", "a", "c", "d"};
    QTest::newRow("to the end") << 0 << 4 << QStringList{"b", "c", "d", "a"};
    QTest::newRow("to the top") << 3 << 0 << QStringList{"d", "a", "b", "c"};
    // Gap 2 is the lower edge of row 1 itself: a real drag takes place, but the order stays.
    QTest::newRow("no move") << 1 << 2 << QStringList{"a", "b", "c", "d"};
    // A negative index skips the drag, so "完成" is tapped on an untouched list and still closes the
    // holes in seq.
    QTest::newRow("nothing dragged") << -1 << -1 << QStringList{"a", "b", "c", "d"};
}

void TestSortPage::dragThenDoneStoresTheOrder()
{
    QFETCH(int, from);
    QFETCH(int, gap);
    QFETCH(QStringList, order);
    // Stored positions with holes: only "a" already stands where the list puts it, unless it moves.
    QMap<QString, Book> books;
    const QList<qint64> seqs{0, 3, 5, 9};
    for (int i = 0; i < 4; ++i) {
        const QString name(QChar(u'a' + i));
        books.insert(name, addBook(name, QString(), seqs.at(i)));
    }
    // With a group that does not exist this book would be listed on the shelf, so the update below
    // moves it into a real group. It must then stay out of the list.
    addBook(QStringLiteral("other"), QStringLiteral("elsewhere"), 1);
    const Group elsewhere = addGroup(QStringLiteral("组"), 0);
    await(AppDb::run([id = elsewhere.id](QSqlDatabase &db) {
        SqlUtils::exec(db, QStringLiteral("UPDATE tb_book SET groupId = ? WHERE name = 'other'"), {id});
    }));
    openBooks(QString());
    QVERIFY(m_page);
    QCOMPARE(shownTitles(), (QStringList{"《a》", "《b》", "《c》", "《d》"}));
    // Moves the clock on after the inserts, so that a write by the page can be told from the
    // original stamp.
    TimeUtils::advance(1000);

    if (from >= 0) {
        dragRow(from, gap);
        QVERIFY(!OvDragController::instance()->isDragging());
    }
    QStringList shown;
    for (const QString &name : order)
        shown << QStringLiteral("《") + name + QStringLiteral("》");
    QCOMPARE(shownTitles(), shown);
    // Nothing is stored before "完成".
    for (int i = 0; i < 4; ++i)
        QCOMPARE(stored<Book>(books.value(QString(QChar(u'a' + i))).id)->seq, seqs.at(i));

    // A second tap while the order is being stored does nothing more.
    tapDone();
    tapDone();
    waitUntilClosed();
    for (int i = 0; i < order.size(); ++i) {
        const std::optional<Book> book = stored<Book>(books.value(order.at(i)).id);
        QCOMPARE(book->seq, i);
        // A row whose position did not change is not written.
        const bool unchanged = seqs.at(order.at(i).at(0).unicode() - u'a') == i;
        QCOMPARE(book->updateTime, unchanged ? start() : start() + 1000);
    }
    // Comparing the whole log, and the event count below, shows that two taps led to one store.
    QCOMPARE(m_ui->log(), QStringList{QStringLiteral("toast:排序完成")});
    m_events->settle();
    QCOMPARE(m_events->count<EventBookSort>(), 1);
    QVERIFY(SyncUtils::startedSyncCount() - m_syncsBefore >= 1);
}

void TestSortPage::onlyTheHandleDrags()
{
    addBook(QStringLiteral("a"), QString(), 0);
    addBook(QStringLiteral("b"), QString(), 1);
    openBooks(QString());
    QVERIFY(m_page);
    SortRow *row = m_page->list()->rows().first();
    // Pressing the title and moving away starts nothing.
    const QPoint onTitle(20, SortRow::barHeight / 2);
    QTest::mousePress(row, Qt::LeftButton, {}, onTitle);
    QTest::mouseMove(row, onTitle + QPoint(0, 80));
    QVERIFY(!OvDragController::instance()->isDragging());
    QTest::mouseRelease(row, Qt::LeftButton, {}, onTitle + QPoint(0, 80));
    QCOMPARE(shownTitles(), (QStringList{"《a》", "《b》"}));

    // The handle does; the row is dimmed and the line shows the gap while it moves, and Escape cancels.
    dragRow(0, 2, false);
    QVERIFY(row->isLifted());
    // With two rows, gap 2 is the one after the last row.
    QCOMPARE(m_page->list()->pendingGap(), std::optional<qsizetype>(2));
    QVERIFY(m_page->list()->indicator()->isVisible());
    QTest::keyClick(m_window->window(), Qt::Key_Escape);
    QVERIFY(!OvDragController::instance()->isDragging());
    QVERIFY(!row->isLifted());
    QVERIFY(!m_page->list()->indicator()->isVisible());
    // The button is still down after Escape; letting go now must not carry out the cancelled move.
    QTest::mouseRelease(row->handle(), Qt::LeftButton);
    QCOMPARE(shownTitles(), (QStringList{"《a》", "《b》"}));
}

void TestSortPage::backStoresNothing()
{
    const Book a = addBook(QStringLiteral("a"), QString(), 4);
    const Book b = addBook(QStringLiteral("b"), QString(), 7);
    openBooks(QString());
    QVERIFY(m_page);
    TimeUtils::advance(1000);
    // The drag reorders only the rows on screen, as the stored values checked after going back
    // show.
    dragRow(0, 2);
    QCOMPARE(shownTitles(), (QStringList{"《b》", "《a》"}));
    auto *bar = m_page->findChild<OvTitleBar *>();
    QVERIFY(bar && bar->backButton());
    QTest::mouseClick(bar->backButton(), Qt::LeftButton, {}, bar->backButton()->rect().center());
    waitUntilClosed();
    QCOMPARE(stored<Book>(a.id)->seq, 4);
    QCOMPARE(stored<Book>(b.id)->seq, 7);
    QCOMPARE(stored<Book>(a.id)->updateTime, start());
    // The mark a new row got on insert is still there; a write would also show in updateTime
    // above.
    QCOMPARE(stored<Book>(a.id)->sync, SyncMark::add);
    QVERIFY(m_ui->log().isEmpty());
    m_events->settle();
    QCOMPARE(m_events->count<EventBookSort>(), 0);
}

void TestSortPage::failedStoreKeepsThePageOpen()
{
    // Static, so the lambda can count without capturing anything. It keeps its value between runs
    // of the function, hence the reset below.
    static int calls = 0;
    calls = 0;
    Book row;
    row.id = QStringLiteral("b1");
    row.name = QStringLiteral("书");
    auto *page = new SortPage(
        [](QList<SortItem>) -> QCoro::Task<> {
            ++calls;
            throw std::runtime_error("disk full");
            // Never reached, but it makes the lambda a coroutine, so the exception is held in the
            // task and surfaces when that is awaited, not at the call.
            co_return;
        },
        {SortItem(row)});
    // Pushed directly and not through a start function, so m_opened stays empty and m_page is set
    // by hand.
    m_window->navigator()->pushPage(page);
    TestWindow::settle();
    m_page = page;
    // A running total, so the test looks for an increase of one.
    const int failuresBefore = TaskUtils::failureCount();
    tapDone();
    QTRY_COMPARE(TaskUtils::failureCount(), failuresBefore + 1);
    QVERIFY(m_page);
    // The saving state has to be cleared after a failure; taps during a save are ignored, and the
    // retry below would do nothing.
    QVERIFY(!m_page->isSaving());
    QCOMPARE(m_window->navigator()->topRoute()->content(), page);
    QVERIFY(m_ui->log().isEmpty());
    // It can be tried again.
    tapDone();
    QTRY_COMPARE(calls, 2);
}

void TestSortPage::bookDeletedMeanwhileStaysDeleted()
{
    const Book a = addBook(QStringLiteral("a"), QString(), 0);
    const Book b = addBook(QStringLiteral("b"), QString(), 1);
    const Book c = addBook(QStringLiteral("c"), QString(), 2);
    openBooks(QString());
    QVERIFY(m_page);
    // Deleted elsewhere after a sync while the page is open.
    setMark(b, SyncMark::del);
    dragRow(2, 0);
    tapDone();
    waitUntilClosed();
    QCOMPARE(stored<Book>(c.id)->seq, 0);
    QCOMPARE(stored<Book>(a.id)->seq, 1);
    QCOMPARE(stored<Book>(b.id)->sync, SyncMark::del);
    // Its place in the dragged list would be 2; the old value 1 shows that the deleted row was not
    // written.
    QCOMPARE(stored<Book>(b.id)->seq, 1);
}

void TestSortPage::sortsGroups()
{
    const Group first = addGroup(QStringLiteral("一组"), 0);
    const Group second = addGroup(QStringLiteral("二组"), 1);
    const Group gone = addGroup(QStringLiteral("删组"), 2);
    // Leaves two live groups, so the deleted one must be missing from the titles below.
    setMark(gone, SyncMark::del);
    openGroups();
    QVERIFY(m_page);
    QCOMPARE(shownTitles(), (QStringList{QStringLiteral("一组"), QStringLiteral("二组")}));
    dragRow(1, 0);
    tapDone();
    waitUntilClosed();
    QCOMPARE(stored<Group>(second.id)->seq, 0);
    QCOMPARE(stored<Group>(first.id)->seq, 1);
    m_events->settle();
    QCOMPARE(m_events->count<EventGroupSort>(), 1);
}

void TestSortPage::sheetsOpenTheSortPage_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QStringList>("titles");
    // The sheet is opened for a book inside a group, so the page lists that group's books and
    // leaves out the one on the shelf.
    QTest::newRow("作品排序 of a book in a group")
        << QStringLiteral("book") << QStringList{QStringLiteral("《组一》"), QStringLiteral("《组二》")};
    QTest::newRow("分组排序") << QStringLiteral("group") << QStringList{QStringLiteral("甲组"), QStringLiteral("乙组")};
}

void TestSortPage::sheetsOpenTheSortPage()
{
    QFETCH(QString, sheet);
    QFETCH(QStringList, titles);
    const Group group = addGroup(QStringLiteral("甲组"), 0);
    addGroup(QStringLiteral("乙组"), 1);
    const Book inGroup = addBook(QStringLiteral("组一"), group.id, 0);
    addBook(QStringLiteral("组二"), group.id, 1);
    addBook(QStringLiteral("架上"), QString(), 2);
    const bool isBook = sheet == QLatin1String("book");
    // The casts give both branches of the conditional the common base type it needs.
    OvBottomDialog *dialog = isBook ? static_cast<OvBottomDialog *>(new BookBottomDialog(inGroup))
                                    : static_cast<OvBottomDialog *>(new GroupBottomDialog(group));
    // Not awaited, so the test can go on and click while the sheet is showing.
    TaskUtils::fireAndForget(dialog->show(), QStringLiteral("sheet under test"));
    TestWindow::settle();
    const QString caption = isBook ? QStringLiteral("作品排序") : QStringLiteral("分组排序");
    QWidget *button = nullptr;
    // The caption belongs to the item, but the click has to go to the named circle inside it. If
    // no caption matches, button stays null and the check below stops the test.
    for (OvDialogItemCircle *item : dialog->findChildren<OvDialogItemCircle *>()) {
        if (item->caption() == caption)
            button = item->findChild<QWidget *>(QStringLiteral("ovDialogItemCircle"));
    }
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    waitForPage();
    QVERIFY(m_page);
    QCOMPARE(shownTitles(), titles);
    // The sheet closed before the page opened: the first page and the sort page remain.
    QTRY_COMPARE(m_window->navigator()->routes().size(), 2);
}

void TestSortPage::looksRight()
{
    // The third name is far too long for the width, so the saved image shows how such a title is
    // handled on a single line.
    const QStringList names{QStringLiteral("江上夜航"), QStringLiteral("雾中城"),
        QStringLiteral("一个很长很长的书名，长到一行放不下也不会折到第二行去"), QStringLiteral("北风"),
        QStringLiteral("旧港")};
    for (int i = 0; i < names.size(); ++i)
        addBook(names.at(i), QString(), i);
    openBooks(QString());
    QVERIFY(m_page);
    const QString out = TestEnv::outputDir(QStringLiteral("sort_page"));
    m_window->window()->grab().save(QDir(out).filePath(QStringLiteral("sort_page.png")));
    const QList<SortRow *> rows = m_page->list()->rows();
    QCOMPARE(rows.first()->height(), SortRow::barHeight + 1);
    QCOMPARE(rows.first()->handle()->width(), 48);
    QVERIFY(rows.first()->handle()->geometry().right() <= rows.first()->width() - 8);

    // Held without release, so that the image below catches the lifted row and the gap line.
    dragRow(0, 3, false);
    // The raised picture's shadow grows over 200 ms: shown at its end.
    for (QAbstractAnimation *rise : m_window->window()->findChildren<QAbstractAnimation *>())
        rise->setCurrentTime(rise->totalDuration());
    TestWindow::settle();
    m_window->window()->grab().save(QDir(out).filePath(QStringLiteral("sort_page_dragging.png")));
    // Let go where the drag ended. Gap 3 for row 0 becomes index 2 once the row is taken out,
    // which the next line checks.
    QTest::mouseRelease(rows.first()->handle(), Qt::LeftButton, {}, m_lastDest);
    QCOMPARE(shownTitles().at(2), QStringLiteral("《江上夜航》"));
}

// The application object has to exist before any widget is made. qExec() returns the number of
// failed tests, so the process exits with 0 only when all pass.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    TestSortPage test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_sort_page.moc"

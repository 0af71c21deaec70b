/*
 * Opens the page of 一组 over an empty page and checks its list, its drag and drop and its reaction
 * to events from elsewhere. init() shows the page without waiting for it to close, so a test can
 * work on it while it is open. Mouse tests act through ShelfMouse, settle, and then compare the
 * page's list with the stored order. Nothing in the tests clears m_page, so its turning null tells
 * that the page object is gone.
 */
#include "test_group_page.h"

#include <QTest>

#include "core/event/event_bus_utils.h"
#include "core/helper/group_helper.h"
#include "core/logic/logic_registry.h"
#include "core/utils/task_utils.h"
#include "pages/group_page/group_page.h"
#include "pages/home_page/grid_shelf.h"
#include "shelf_fixture.h"
#include "shelf_mouse.h"
#include "support/test_window.h"
#include "widgets/ov_drag/ov_drag_controller.h"
#include "widgets/ov_navigator/ov_navigator.h"
#include "widgets/ov_text/ov_text.h"

namespace {

QString bookNames(const QList<Book> &books)
{
    QStringList names;
    for (const Book &book : books)
        names << book.name;
    return names.join(QLatin1Char(' '));
}

} // namespace

TestGroupPage::TestGroupPage() = default;
TestGroupPage::~TestGroupPage() = default;

void TestGroupPage::init()
{
    m_f = std::make_unique<ShelfFixture>();
    m_window = std::make_unique<TestWindow>(QSize(900, 700));
    m_window->navigator()->pushPage(new QWidget);
    m_page = new GroupPage(new Observable<Group>(m_f->one));
    // Only openGroup goes back to the program's handler. openBook still records, which the click
    // on 甲2 relies on.
    ShelfActions::handlers().openGroup = ShelfActions::defaults().openGroup;
    // The task is not awaited, so init() goes on while the page stays open. The two settle calls
    // let it load and lay itself out before the checks.
    TaskUtils::fireAndForget(m_page->show(), QStringLiteral("test group page"));
    ShelfFixture::settle();
    TestWindow::settle();
    QVERIFY(m_page);
    QVERIFY(m_page->isVisible());
}

void TestGroupPage::cleanup()
{
    if (OvDragController *drag = OvDragController::existing())
        drag->cancel();
    m_window.reset();
    // Whatever closing the window has set off still needs the registry's logics and the database,
    // so it runs out before they are removed.
    ShelfFixture::settle();
    LogicRegistry::instance().clear();
    m_f.reset();
}

// Looks for a book cover only, as the grid of this page lists a group's books. Returns null if the
// book has no cell, for example after it has left the group.
QWidget *TestGroupPage::coverOf(const QString &id) const
{
    GridShelfCell *cell = m_page->grid()->cellOf(id);
    return cell ? cell->findChild<QWidget *>(QStringLiteral("bookCover")) : nullptr;
}

void TestGroupPage::showsTheGroupsBooksInItsBox()
{
    QCOMPARE(bookNames(m_page->books().value()), QStringLiteral("甲1 甲2"));
    QCOMPARE(m_page->nameText()->text(), QStringLiteral("一组"));
    QVERIFY(!m_page->emptyText()->isVisible());
    // 80 % of the window's width, 500 high, the grid at 0.9.
    QCOMPARE(m_page->box()->width(), 720);
    QCOMPARE(m_page->box()->height(), GroupPage::boxHeight);
    QCOMPARE(m_page->grid()->scale(), GroupPage::gridScale);
    QVERIFY(coverOf(m_f->in1.id));
    ShelfMouse::savePicture(m_window->window(), QStringLiteral("group_page.png"));
    ShelfMouse mouse(m_window->window());
    mouse.click(ShelfMouse::centreOf(coverOf(m_f->in2.id)));
    QCOMPARE(m_f->actions, QStringList{QStringLiteral("open:甲2")});
    // Opening a book leaves the page open beneath the editing window.
    QVERIFY(m_page);
}

// Drags both books out one after the other, which also covers the page when it becomes empty: it
// stays open and shows its empty text.
void TestGroupPage::bookDroppedOutsideTheBoxLeavesTheGroup()
{
    ShelfMouse mouse(m_window->window());
    const QPoint outside = m_window->window()->mapToGlobal(QPoint(20, 20));
    for (const Book &book : {m_f->in1, m_f->in2}) {
        // The cover is looked up in each round, because the first drop takes 甲1 out of the grid
        // and 甲2 moves up.
        mouse.dragTo(ShelfMouse::centreOf(coverOf(book.id)), outside);
        mouse.release(outside);
        // The first move must be stored and the grid reloaded before the next drag takes its
        // position.
        ShelfFixture::settle();
    }
    QCOMPARE(m_f->ui.log(), QStringList({"toast:移出分组", "toast:移出分组"}));
    QVERIFY(m_page->books().isEmpty());
    QVERIFY(m_page->emptyText()->isVisible());
    ShelfMouse::savePicture(m_window->window(), QStringLiteral("group_page_empty.png"));
    // Each went to the end of the shelf, the last one last.
    QCOMPARE(ShelfFixture::storedOrder(QString()), QStringLiteral("书A 书B 书C 甲1 甲2 孤书"));
    // 孤书 has the highest number so far, 6, so 甲2 as the second to leave gets 8. 孤书 is still listed
    // last despite its lower number, because its group is deleted.
    QCOMPARE(ShelfFixture::stored<Book>(m_f->in2.id)->seq, m_f->orphan.seq + 2);
    QVERIFY(m_page);
}

void TestGroupPage::releaseOverTheBoxOutsideCellsChangesNothing()
{
    ShelfMouse mouse(m_window->window());
    QWidget *box = m_page->box();
    // Twenty pixels in from the box's lower right corner, still inside the box but beyond the two
    // cells. The release therefore counts neither as leaving the group nor as a new place in it.
    const QPoint emptyPart = box->mapToGlobal(QPoint(box->width() - 20, box->height() - 20));
    mouse.dragTo(ShelfMouse::centreOf(coverOf(m_f->in1.id)), emptyPart);
    mouse.release(emptyPart);
    ShelfFixture::settle();
    QVERIFY(ShelfDragState::dragId().value().isEmpty());
    QCOMPARE(ShelfFixture::storedOrder(m_f->one.id), QStringLiteral("甲1 甲2"));
    QVERIFY(m_f->ui.log().isEmpty());
    QVERIFY(m_page);
}

void TestGroupPage::booksAreReorderedInsideTheGroup()
{
    ShelfMouse mouse(m_window->window());
    const QPoint first = ShelfMouse::centreOf(coverOf(m_f->in1.id));
    mouse.dragTo(ShelfMouse::centreOf(coverOf(m_f->in2.id)), first);
    mouse.release(first);
    ShelfFixture::settle();
    QCOMPARE(ShelfFixture::storedOrder(m_f->one.id), QStringLiteral("甲2 甲1"));
    // The page's own list has to agree with the database, not just the stored order.
    QCOMPARE(bookNames(m_page->books().value()), QStringLiteral("甲2 甲1"));
    // Only the group's books were numbered.
    QCOMPARE(ShelfFixture::storedOrder(QString()), QStringLiteral("书A 书B 书C 孤书"));
    QCOMPARE(ShelfFixture::stored<Book>(m_f->a.id)->seq, m_f->a.seq);
}

// Removing the group empties the list, but the page keeps showing the name it was opened with and
// does not close.
void TestGroupPage::groupDissolvedElsewhereKeepsItsName()
{
    await(GroupHelper::remove(m_f->one));
    ShelfFixture::settle();
    QCOMPARE(m_page->group().value().name, QStringLiteral("一组"));
    QCOMPARE(m_page->nameText()->text(), QStringLiteral("一组"));
    QVERIFY(m_page->books().isEmpty());
    QVERIFY(m_page->emptyText()->isVisible());
}

void TestGroupPage::reloadsOnGroupAndBookEventsOnly()
{
    // Renames the book directly in the table without firing an event. The page goes on showing the
    // old name until it reloads, so the name tells whether an event caused a reload.
    await(AppDb::run([id = m_f->in1.id](QSqlDatabase &db) {
        SqlUtils::exec(db, QStringLiteral("UPDATE tb_book SET name = ? WHERE id = ?"), {QStringLiteral("新名"), id});
    }));
    for (const Event &event : {Event(EventVolumeAdd{}), Event(EventArticleUpdate{}), Event(EventSyncSuccess{})}) {
        EventBusUtils::eventBus().fire(event);
        ShelfFixture::settle();
        QCOMPARE(bookNames(m_page->books().value()), QStringLiteral("甲1 甲2"));
    }
    // The same stale row now becomes visible, which also shows that the rename had been stored
    // during the loop above.
    EventBusUtils::fire(EventGroupUpdate{});
    ShelfFixture::settle();
    QCOMPARE(bookNames(m_page->books().value()), QStringLiteral("新名 甲2"));
    // Asks the filter directly about two more event types without firing them.
    QVERIFY(GroupPageLogic::isRefreshEvent(Event(EventBookSort{})));
    QVERIFY(!GroupPageLogic::isRefreshEvent(Event(EventMoveToVolume{})));
}

void TestGroupPage::tapOutsideTheBoxClosesAndUnsubscribes()
{
    ShelfMouse mouse(m_window->window());
    // Near the window's lower left corner, outside the box. It is a plain click with no drag, so
    // it closes the page instead of moving a book.
    mouse.click(m_window->window()->mapToGlobal(QPoint(20, 680)));
    ShelfFixture::settle();
    TestWindow::settle();
    // The page object goes away some time after the click, so this is polled.
    QTRY_VERIFY(!m_page);
}

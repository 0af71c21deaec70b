/*
 * Drives a grid shelf in a test window with synthetic mouse events and checks what it shows,
 * stores and opens. init() builds the fixture, the logic, the window and the grid in that order,
 * because the grid works on the logic's item list. The drag tests look at the list or the drag
 * state while the button is down, then release, settle and read the database. Cells are looked up
 * by id and asked for again after a change, since reordering and reloading move or remove them.
 */
#include "test_grid_shelf.h"

#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

#include "core/helper/article_helper.h"
#include "core/helper/group_helper.h"
#include "core/logic/logic_registry.h"
#include "pages/group_page/group_page.h"
#include "pages/home_page/book_context_menu.h"
#include "pages/home_page/cover_parts.h"
#include "pages/home_page/grid_shelf.h"
#include "pages/home_page/home_page_logic.h"
#include "pages/home_page/normal_book_cover.h"
#include "pages/home_page/shelf_drag_proxy.h"
#include "shelf_fixture.h"
#include "shelf_mouse.h"
#include "support/test_window.h"
#include "widgets/ov_drag/ov_drag_controller.h"
#include "widgets/ov_navigator/ov_navigator.h"
#include "widgets/ov_popup/ov_list_popup.h"
#include "widgets/ov_popup/ov_popup_view.h"
#include "widgets/ov_popup/popup_utils.h"
#include "widgets/ov_text/ov_text.h"
#include "widgets/ov_theme/ov_font_utils.h"

// Defined here, where ShelfFixture and TestWindow are complete types. The header only
// forward-declares them, and a unique_ptr cannot delete an incomplete type.
TestGridShelf::TestGridShelf() = default;
TestGridShelf::~TestGridShelf() = default;

void TestGridShelf::init()
{
    m_f = std::make_unique<ShelfFixture>();
    m_logic = LogicRegistry::instance().put(new HomePageLogic, QString(), nullptr, true);
    m_logic->setEventBus();
    // Work started by the logic finishes before the grid is built on its list.
    ShelfFixture::settle();
    m_window = std::make_unique<TestWindow>(QSize(900, 600));
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    m_grid = new GridShelf(&m_logic->items(), 1);
    layout->addWidget(m_grid);
    m_window->navigator()->pushPage(page);
    TestWindow::settle();
    // Later tests aim at points that depend on this layout: with five columns the two groups and
    // 书A to 书C fill the first row and 孤书 starts the second. At a width of 900 four cells would be
    // 200.025 wide, just over the limit of 199.5.
    QCOMPARE(GridShelf::columnCount(m_grid->scrollArea()->viewport()->width(), 1), 5);
}

void TestGridShelf::cleanup()
{
    // A failed check returns from a test in the middle of a drag, so the drag is ended here.
    // existing() may give null, and then there is nothing to cancel.
    if (OvDragController *drag = OvDragController::existing())
        drag->cancel();
    // The grid holds a pointer to the logic's list and the logic works on the fixture's database,
    // so they are torn down in the reverse order of init().
    m_window.reset();
    LogicRegistry::instance().clear();
    m_f.reset();
}

// Finds the cover inside the cell of a book or a group, trying the book cover first. Returns null
// if the id has no cell; centreOf() dereferences its argument, so tests pass on only ids that are
// on the shelf.
QWidget *TestGridShelf::coverOf(const QString &id) const
{
    GridShelfCell *cell = m_grid->cellOf(id);
    if (!cell)
        return nullptr;
    if (auto *book = cell->findChild<QWidget *>(QStringLiteral("bookCover")))
        return book;
    return cell->findChild<QWidget *>(QStringLiteral("groupCover"));
}

void TestGridShelf::columnCountKeepsCellsWithinTheLimit_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<qreal>("scale");
    QTest::addColumn<int>("columns");
    // Limit 210 x 0.95 x scale, gaps 14 x 0.95 x scale, 30 on either side.
    QTest::newRow("narrow") << 200 << 1.0 << 1;
    // 259 less 60 leaves 199 for one cell, within 199.5. One pixel more leaves 200, which already
    // needs a second column.
    QTest::newRow("one cell at the limit") << 259 << 1.0 << 1;
    QTest::newRow("just past the limit") << 260 << 1.0 << 2;
    // Two cells share 412 less one gap of 13.3, which makes 199.35 each. At 474 they would get
    // 200.35, so a third column is added.
    QTest::newRow("two at the limit") << 472 << 1.0 << 2;
    QTest::newRow("just past two") << 474 << 1.0 << 3;
    QTest::newRow("shelf 900") << 900 << 1.0 << 5;
    QTest::newRow("shelf 1050") << 1050 << 1.0 << 5;
    // Five cells would be (1070 - 53.2) / 5 = 203.36 wide, so a sixth is needed. At 1050 five
    // cells take 187.36 and still fit.
    QTest::newRow("shelf 1130") << 1130 << 1.0 << 6;
    // At 0.9 the limit is 179.55 and the gap 11.97. Three cells in 708 would be 228.02 wide, while
    // four are 168.02.
    QTest::newRow("group page box 768") << 768 << 0.9 << 4;
    QTest::newRow("group page box 560") << 560 << 0.9 << 3;
}

void TestGridShelf::columnCountKeepsCellsWithinTheLimit()
{
    QFETCH(int, width);
    QFETCH(qreal, scale);
    QFETCH(int, columns);
    QCOMPARE(GridShelf::columnCount(width, scale), columns);
    const qreal limit = OvFontUtils::autoScale(210) * scale;
    const qreal gap = OvFontUtils::autoScale(14) * scale;
    // The small tolerance absorbs floating-point rounding. A single column is accepted at whatever
    // width it gets.
    QVERIFY(GridShelf::cellWidth(width, scale) <= limit + 1e-9 || columns == 1);
    // One column fewer would be too wide: the count is the smallest that fits.
    if (columns > 1)
        QVERIFY((width - 60 - (columns - 2) * gap) / (columns - 1) > limit);
}

// Drags 书C onto 书A and checks two stages: the list is reordered while the button is still down,
// and the database follows after the release.
void TestGridShelf::draggingABookAcrossBooksStoresTheShelfOrder()
{
    ShelfMouse mouse(m_window->window());
    QWidget *cCover = coverOf(m_f->c.id);
    // Taken before the drag starts, because the cells change places during it. The point itself
    // stays fixed and is where the pointer ends up.
    const QPoint aCentre = ShelfMouse::centreOf(coverOf(m_f->a.id));
    const QRect cPlaceBefore = m_grid->cellOf(m_f->c.id)->geometry();
    mouse.dragTo(ShelfMouse::centreOf(cCover), aCentre);

    QCOMPARE(ShelfDragState::dragId().value(), m_f->c.id);
    QVERIFY(m_grid->cellOf(m_f->c.id)->isGhost());
    QVERIFY(qobject_cast<ShelfDragProxy *>(OvDragController::instance()->proxy()));
    // The row moved in the list as shown and its empty cell is now where the pointer is.
    QCOMPARE(ShelfFixture::describe(m_logic->items().value()),
        QStringLiteral("组:一组(2) 组:二组(0) 书:书C 书:书A 书:书B 书:孤书"));
    QVERIFY(m_grid->cellOf(m_f->c.id)->geometry() != cPlaceBefore);
    QVERIFY(m_grid->cellOf(m_f->c.id)->geometry().contains(
        m_grid->cellOf(m_f->c.id)->parentWidget()->mapFromGlobal(aCentre)));
    ShelfMouse::savePicture(m_window->window(), QStringLiteral("grid_drag_reorder.png"));

    mouse.release(aCentre);
    // Checked before settling: the drag id is cleared within the release itself, while the new
    // order is stored by steps that settle() lets finish.
    QVERIFY(ShelfDragState::dragId().value().isEmpty());
    ShelfFixture::settle();
    QCOMPARE(ShelfFixture::storedOrder(QString()), QStringLiteral("书C 书A 书B 孤书"));
    // Sorting the shelf must leave the books inside a group alone, both their order and their
    // sequence numbers.
    QCOMPARE(ShelfFixture::storedOrder(m_f->one.id), QStringLiteral("甲1 甲2"));
    QCOMPARE(ShelfFixture::stored<Book>(m_f->in1.id)->seq, m_f->in1.seq);
    // The release that ends a drag opens nothing.
    QVERIFY(m_f->actions.isEmpty());
    QVERIFY(!m_grid->cellOf(m_f->c.id)->isGhost());
}

// Holds 书B over 一组 and releases it there. Until the release the list keeps its order and only the
// drag state and the proxy's scale change.
void TestGridShelf::bookDroppedOnAGroupMovesIntoIt()
{
    ShelfMouse mouse(m_window->window());
    const QPoint group = ShelfMouse::centreOf(coverOf(m_f->one.id));
    mouse.dragTo(ShelfMouse::centreOf(coverOf(m_f->b.id)), group);
    QVERIFY(ShelfDragState::isDragToGroup().value());
    auto *proxy = qobject_cast<ShelfDragProxy *>(OvDragController::instance()->proxy());
    QVERIFY(proxy);
    QCOMPARE(proxy->targetScale(), ShelfDragProxy::groupScale);
    // The target scale is set as soon as the pointer is over the group, but the scale in use gets
    // there gradually, so it is polled.
    QTRY_COMPARE(proxy->currentScale(), ShelfDragProxy::groupScale);
    ShelfMouse::savePicture(m_window->window(), QStringLiteral("grid_drag_to_group.png"));
    // Books and groups never trade places.
    QCOMPARE(ShelfFixture::describe(m_logic->items().value()),
        QStringLiteral("组:一组(2) 组:二组(0) 书:书A 书:书B 书:书C 书:孤书"));

    mouse.release(group);
    QVERIFY(!ShelfDragState::isDragToGroup().value());
    ShelfFixture::settle();
    QCOMPARE(m_f->ui.log(), QStringList{QStringLiteral("toast:移至分组：一组")});
    QCOMPARE(ShelfFixture::stored<Book>(m_f->b.id)->groupId, m_f->one.id);
    // After the reload the book has left the shelf and the group counts one more.
    QCOMPARE(ShelfFixture::describe(m_logic->items().value()),
        QStringLiteral("组:一组(3) 组:二组(0) 书:书A 书:书C 书:孤书"));
    QVERIFY(!m_grid->cellOf(m_f->b.id));
}

// Checks that a drop does not fall to whichever group happens to lie under the pointer at the
// release, if it is not the one the book was dragged onto.
void TestGridShelf::dropOnAGroupDissolvedMeanwhileStoresNothing()
{
    ShelfMouse mouse(m_window->window());
    const QPoint group = ShelfMouse::centreOf(coverOf(m_f->one.id));
    mouse.dragTo(ShelfMouse::centreOf(coverOf(m_f->b.id)), group);
    QVERIFY(ShelfDragState::isDragToGroup().value());
    // Dissolved elsewhere while the book is held over it: the shelf reloads and 二组 slides under the pointer.
    await(GroupHelper::remove(m_f->one));
    ShelfFixture::settle();
    QTRY_VERIFY(!m_grid->cellOf(m_f->one.id));
    // Confirms the premise of the test: the widget now at the release point belongs to the cell of
    // 二组. Without this the checks below could pass because the pointer was over nothing.
    QWidget *under = m_window->window()->childAt(m_window->window()->mapFromGlobal(group));
    QVERIFY(under && m_grid->cellOf(m_f->two.id)->isAncestorOf(under));

    // No move is sent after the reload, so the grid gets no pointer movement over 二组 before the
    // button goes up.
    mouse.release(group);
    QVERIFY(ShelfDragState::dragId().value().isEmpty());
    ShelfFixture::settle();
    // The book is still on the shelf and 二组 is still empty, so neither the dissolved group nor its
    // neighbour received it.
    QCOMPARE(ShelfFixture::stored<Book>(m_f->b.id)->groupId, QString());
    QCOMPARE(ShelfFixture::storedOrder(m_f->two.id), QString());
    QVERIFY(m_f->ui.log().isEmpty());
}

void TestGridShelf::hoverCountsFollowTheShelfsReloads()
{
    // The pointer is kept for the whole test and compared after the reload, to show that the
    // cell's cover was reused and not built anew.
    auto *cover = qobject_cast<NormalBookCover *>(coverOf(m_f->a.id));
    QVERIFY(cover);
    // ShelfMouse sends only button and move events, so entering and leaving the cover are
    // delivered by hand.
    const auto hover = [&] {
        QEnterEvent enter(QPointF(20, 80), QPointF(20, 80), cover->mapToGlobal(QPointF(20, 80)));
        QApplication::sendEvent(cover, &enter);
    };
    const auto leave = [&] {
        QEvent event(QEvent::Leave);
        QApplication::sendEvent(cover, &event);
    };
    hover();
    QTRY_VERIFY(cover->isHovered());
    QCOMPARE(cover->book().chapterCount, 0);
    leave();

    // Added away from the shelf: the shelf reloads, the cover keeps its widget and reads its counts again.
    for (const QString &name : {QStringLiteral("第1章"), QStringLiteral("第2章")})
        QVERIFY(await(ArticleHelper::insert(ArticleType::chapter, name, m_f->a.id, QString(), true)));
    // The pointer is off the cover during this reload, so the new count is looked for only after
    // the next hover.
    ShelfFixture::settle();
    QCOMPARE(qobject_cast<NormalBookCover *>(coverOf(m_f->a.id)), cover);
    hover();
    QTRY_COMPARE(cover->book().chapterCount, 2);
    // While the pointer stays on it, a further reload shows at once.
    QVERIFY(await(ArticleHelper::insert(ArticleType::chapter, QStringLiteral("第3章"), m_f->a.id, QString(), true)));
    QTRY_COMPARE(cover->book().chapterCount, 3);
    ShelfMouse::savePicture(m_window->window(), QStringLiteral("grid_hover_counts.png"));
}

void TestGridShelf::releaseWhereNoCellIsStoresNothing()
{
    ShelfMouse mouse(m_window->window());
    const QPoint aCentre = ShelfMouse::centreOf(coverOf(m_f->a.id));
    // Passing over 书A first matters: the order shown has already changed when the pointer goes on
    // to the empty area, so the test can tell a shown order from a stored one.
    mouse.dragTo(ShelfMouse::centreOf(coverOf(m_f->c.id)), aCentre);
    // Below the last row, where no cell is.
    const QPoint empty = m_window->window()->mapToGlobal(QPoint(600, 560));
    mouse.move(empty);
    QVERIFY(!ShelfDragState::isDragToGroup().value());
    mouse.release(empty);
    QVERIFY(ShelfDragState::dragId().value().isEmpty());
    ShelfFixture::settle();
    QCOMPARE(ShelfFixture::storedOrder(QString()), QStringLiteral("书A 书B 书C 孤书"));
    // The order shown stays until the next reload.
    QCOMPARE(ShelfFixture::describe(m_logic->items().value()),
        QStringLiteral("组:一组(2) 组:二组(0) 书:书C 书:书A 书:书B 书:孤书"));
    // Reading the list again from the database brings back the stored order, with 书C behind 书B.
    await(m_logic->refreshList());
    QCOMPARE(ShelfFixture::describe(m_logic->items().value()),
        QStringLiteral("组:一组(2) 组:二组(0) 书:书A 书:书B 书:书C 书:孤书"));
    QVERIFY(m_f->ui.log().isEmpty());
}

// The reverse of dropping a book on a group: 二组 is released over 书A, which must neither count as a
// move into a group nor renumber anything.
void TestGridShelf::groupDroppedOnABookStoresNothing()
{
    ShelfMouse mouse(m_window->window());
    const QPoint book = ShelfMouse::centreOf(coverOf(m_f->a.id));
    mouse.dragTo(ShelfMouse::centreOf(coverOf(m_f->two.id)), book);
    QVERIFY(!ShelfDragState::isDragToGroup().value());
    mouse.release(book);
    ShelfFixture::settle();
    QCOMPARE(ShelfFixture::storedOrder(QString()), QStringLiteral("书A 书B 书C 孤书"));
    QCOMPARE(ShelfFixture::stored<Group>(m_f->two.id)->seq, m_f->two.seq);
    QCOMPARE(ShelfFixture::stored<Book>(m_f->a.id)->updateTime, m_f->a.updateTime);
    QVERIFY(m_f->ui.log().isEmpty());
}

void TestGridShelf::tapsAndRightClicksOpenTheirTargets()
{
    ShelfMouse mouse(m_window->window());
    mouse.click(ShelfMouse::centreOf(coverOf(m_f->a.id)));
    mouse.click(ShelfMouse::centreOf(coverOf(m_f->one.id)));
    // The title under the cover opens the book too.
    GridShelfCell *cell = m_grid->cellOf(m_f->b.id);
    // Four pixels above the cell's lower edge and in the middle of its width, which is on the
    // title and not on the cover.
    mouse.click(cell->mapToGlobal(QPoint(cell->width() / 2, cell->height() - 4)));
    mouse.click(ShelfMouse::centreOf(coverOf(m_f->c.id)), Qt::RightButton);
    mouse.click(ShelfMouse::centreOf(coverOf(m_f->two.id)), Qt::RightButton);
    // The more buttons open the menus and not the book or the group.
    mouse.click(ShelfMouse::centreOf(coverOf(m_f->a.id)->findChild<QWidget *>(QStringLiteral("coverMore"))));
    mouse.click(ShelfMouse::centreOf(coverOf(m_f->one.id)->findChild<QWidget *>(QStringLiteral("coverMore"))));
    // Seven clicks give seven entries in the same order, so a more button that also opened its
    // book or group would show up as an extra one. The list is read without settling, so the
    // handlers have to run within the click.
    QCOMPARE(m_f->actions,
        QStringList({"open:书A", "group:一组", "open:书B", "bookMenu:书C", "groupMenu:二组", "bookMenu:书A",
            "groupMenu:一组"}));
}

void TestGridShelf::programHandlersOpenTheMenuAndTheGroupPage()
{
    // Replaces the fixture's recording handlers, so these clicks open the real menu and the real
    // page. The fixture's destructor sets the defaults again in any case.
    ShelfActions::handlers() = ShelfActions::defaults();
    ShelfMouse mouse(m_window->window());
    mouse.click(ShelfMouse::centreOf(coverOf(m_f->a.id)), Qt::RightButton);
    QVERIFY(PopupUtils::isShowing());
    auto *menu = PopupUtils::current()->findChild<OvListPopup *>();
    QVERIFY(menu);
    // Only the number of entries is compared, not their texts or order.
    QCOMPARE(menu->items().size(), BookContextMenu::items(m_f->a).size());
    PopupUtils::dismiss();
    TestWindow::settle();

    mouse.click(ShelfMouse::centreOf(coverOf(m_f->one.id)));
    ShelfFixture::settle();
    TestWindow::settle();
    auto *page = m_window->window()->findChild<GroupPage *>();
    QVERIFY(page);
    // The page fills its list after it opens, so the two books of 一组 are polled for.
    QTRY_COMPARE(page->books().size(), 2);
    QCOMPARE(page->nameText()->text(), QStringLiteral("一组"));
}

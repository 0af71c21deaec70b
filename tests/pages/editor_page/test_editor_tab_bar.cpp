/*
 * Drives the editor's tab bar, its context menu and the arrow's list of tabs with synthetic mouse
 * events, then checks the outcome mostly on the page's logic: which articles are open, in what
 * order and which is selected. Each test starts with a fresh fixture and an open editor page. Tabs
 * are opened through the logic and their widgets looked up by article id, since closing a tab
 * rebuilds the strip. Window points are turned into widget points again for each event.
 */
#include "test_editor_tab_bar.h"

#include <QApplication>
#include <QTest>

#include "desktop/editor_tab_bar_desktop.h"
#include "editor_fixture.h"
#include "pages/book_page/book_page.h"
#include "pages/book_page/tab_controller.h"
#include "pages/book_page/tag_logic.h"
#include "pages/editor_page/editor_tag_arrow_popup.h"
#include "widgets/ov_drag/ov_drag_controller.h"
#include "widgets/ov_drag/ov_drag_data.h"
#include "widgets/ov_drag/ov_drop_target.h"
#include "widgets/ov_popup/ov_list_popup.h"
#include "widgets/ov_popup/ov_popup_view.h"
#include "widgets/ov_tooltip/ov_tooltip.h"

namespace {

// Delivers the event straight to the target before returning. Qt does no hit testing here, so the
// caller must choose the widget and give the position in that widget's coordinates.
void sendMouse(QWidget *target, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(pos), QPointF(target->mapToGlobal(pos)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// The widget under a point of the window, as the pointer would reach it.
QWidget *under(QWidget *window, QPoint at)
{
    QWidget *w = window->childAt(at);
    return w ? w : window;
}

// Looks up the widget again before the release, because the press may rebuild the strip or open a
// popup. The release then goes to whatever lies at the point by that time, not to a widget that
// may be gone.
void pressRelease(
    QWidget *window, QPoint at, QEvent::Type press = QEvent::MouseButtonPress, Qt::MouseButton button = Qt::LeftButton)
{
    QWidget *target = under(window, at);
    const QPoint local = target->mapFrom(window, at);
    sendMouse(target, press, local, button, button);
    target = under(window, at);
    sendMouse(target, QEvent::MouseButtonRelease, target->mapFrom(window, at), button, Qt::NoButton);
}

// Gives an empty list when no popup is open or the open one holds no list menu, so callers can
// poll it until the menu appears.
QStringList popupTitles()
{
    QStringList titles;
    if (OvPopupView *popup = PopupUtils::current()) {
        if (auto *menu = popup->findChild<OvListPopup *>()) {
            for (const OvPopupItem &item : menu->items())
                titles << item.title;
        }
    }
    return titles;
}

} // namespace

TestEditorTabBar::TestEditorTabBar() = default;
TestEditorTabBar::~TestEditorTabBar() = default;

void TestEditorTabBar::init()
{
    m_f = std::make_unique<EditorFixture>();
    await(BookPage::start(m_f->small.book.id));
    QTRY_VERIFY(m_f->page());
    EditorFixture::settle();
}

void TestEditorTabBar::cleanup()
{
    // A drag left over from a test that stopped halfway must end before the fixture takes its
    // widgets away.
    if (OvDragController *drag = OvDragController::existing())
        drag->cancel();
    m_f.reset();
}

// Opens the first chapters in order, which leaves the last one selected. The count must be at
// least 1, as the wait asks for the tab at count - 1.
void TestEditorTabBar::openTabs(int count)
{
    for (int i = 0; i < count; ++i)
        m_f->logic()->openTabPage(m_f->small.chapters[i], false);
    QTRY_VERIFY(tab(count - 1));
    EditorFixture::settle();
}

// Takes the article id from the logic's order and finds the widget by that id. The result is null
// while the index is out of range or the widget is not yet built or not visible, which lets
// callers wait for it.
QWidget *TestEditorTabBar::tab(int index) const
{
    const QList<TagLogic *> &tabs = m_f->logic()->tagLogics().value();
    if (index >= tabs.size())
        return nullptr;
    QWidget *w
        = m_f->page()->tabBar()->findChild<QWidget *>(QStringLiteral("editorTab_") + tabs.at(index)->articleId());
    return w && w->isVisible() ? w : nullptr;
}

QWidget *TestEditorTabBar::arrow() const
{
    return m_f->page()->tabBar()->findChild<QWidget *>(QStringLiteral("editorTabArrow"));
}

void TestEditorTabBar::tabsShowNamesAndPlainTooltipsAfterTheirWait()
{
    const SmallBook &small = m_f->small;
    // A name that looks like markup stays text, in the tab and in its tooltip.
    await(ArticleHelper::updateTitle(small.chapters[4].id, QStringLiteral("<b>番外</b>")));
    m_f->logic()->openTabPage(small.chapters[0], false);
    // Read from the store again, because the fixture's copy of the chapter still has the name from
    // before the rename.
    m_f->logic()->openTabPage(*EditorFixture::stored<Article>(small.chapters[4].id), false);
    QTRY_VERIFY(tab(1));
    QWidget *first = tab(0);
    QCOMPARE(first->size(), QSize(EditorTabBarDesktop::tabWidth, 30));
    QCOMPARE(m_f->page()->tabBar()->height(), EditorTabBarDesktop::barHeight);

    // A chapter inside a volume gets the volume's name, " / " and its own name, while the fifth
    // chapter below gets its name alone.
    QTRY_COMPARE(EditorTabBarDesktop::tooltipOf(m_f->logic(), small.chapters[0]),
        small.volumes[0].name + QStringLiteral(" / ") + small.chapters[0].name);
    QCOMPARE(EditorTabBarDesktop::tooltipOf(m_f->logic(), small.chapters[4]), small.chapters[4].name);

    QWidget *second = tab(1);
    OvTooltip *tooltip = second->findChild<OvTooltip *>();
    QVERIFY(tooltip);
    QCOMPARE(tooltip->text(), QStringLiteral("<b>番外</b>"));
    // Entering is simulated by an event, so the test does not depend on where the real pointer
    // stands.
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), second->mapToGlobal(QPointF(10, 10)));
    QApplication::sendEvent(second, &enter);
    // Not at once: after the tab's wait.
    QVERIFY(!tooltip->bubble());
    QTRY_VERIFY(tooltip->bubble() && tooltip->bubble()->isVisible());
    // With automatic detection Qt could take <b> for markup and drop the tags from view, so the
    // format is checked as well as the text.
    QCOMPARE(tooltip->bubble()->textFormat(), Qt::PlainText);
    QCOMPARE(tooltip->bubble()->text(), QStringLiteral("<b>番外</b>"));
    m_f->savePicture(m_f->window->window(), QStringLiteral("editor_tab_tooltip.png"));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(second, &leave);
    QVERIFY(!tooltip->bubble());
}

void TestEditorTabBar::crossClosesExactlyOneTab_data()
{
    QTest::addColumn<bool>("doubleClick");
    QTest::newRow("click") << false;
    QTest::newRow("double click") << true;
}

void TestEditorTabBar::crossClosesExactlyOneTab()
{
    QFETCH(bool, doubleClick);
    openTabs(3);
    // Ids are kept because indexes shift on closing: the article expected at index 0 afterwards is
    // the one that stood at index 1.
    const QStringList before{m_f->small.chapters[0].id, m_f->small.chapters[1].id, m_f->small.chapters[2].id};
    QWidget *window = m_f->window->window();
    QWidget *first = tab(0);
    // A point 16 pixels in from the tab's right edge, at half its height, which falls on the
    // cross.
    const QPoint cross = first->mapTo(window, QPoint(first->width() - 6 - 10, first->height() / 2));
    pressRelease(window, cross);
    // The strip is rebuilt; the next tab now lies under the pointer.
    EditorFixture::settle();
    QCOMPARE(m_f->logic()->tagLogics().size(), 2);
    if (doubleClick) {
        // Qt reports the second press of a double click as MouseButtonDblClick, not as another
        // press. It lands on the cross of the tab that moved up, and both remaining tabs must
        // survive it.
        pressRelease(window, cross, QEvent::MouseButtonDblClick);
        EditorFixture::settle();
    }
    QCOMPARE(m_f->logic()->tagLogics().size(), 2);
    QCOMPARE(m_f->logic()->tagLogics().at(0)->articleId(), before.at(1));
}

void TestEditorTabBar::closingSelectsTheNeighbour()
{
    openTabs(3);
    // The last opened is selected; closing it selects the one before it.
    QCOMPARE(m_f->logic()->curTagLogic().value()->articleId(), m_f->small.chapters[2].id);
    m_f->logic()->closeTabPage(m_f->small.chapters[2]);
    QCOMPARE(m_f->logic()->curTagLogic().value()->articleId(), m_f->small.chapters[1].id);
    // Clicking a tab selects it.
    QTRY_VERIFY(tab(0));
    QWidget *window = m_f->window->window();
    pressRelease(window, tab(0)->mapTo(window, QPoint(30, 15)));
    QCOMPARE(m_f->logic()->curTagLogic().value()->articleId(), m_f->small.chapters[0].id);
}

void TestEditorTabBar::contextMenuClosesOneOrAll()
{
    openTabs(2);
    QWidget *window = m_f->window->window();
    pressRelease(window, tab(0)->mapTo(window, QPoint(30, 15)), QEvent::MouseButtonPress, Qt::RightButton);
    QTRY_COMPARE(popupTitles(), (QStringList{QStringLiteral("关闭"), QStringLiteral("全部关闭")}));
    auto *menu = PopupUtils::current()->findChild<OvListPopup *>();
    // The second entry, which closes all tabs, is run directly instead of by a click, so the popup
    // is dismissed by hand afterwards.
    menu->items().at(1).onTap();
    PopupUtils::dismiss();
    QCOMPARE(m_f->logic()->tagLogics().size(), 0);
    QTRY_VERIFY(m_f->page()->tabBar()->findChild<QWidget *>(QStringLiteral("editorTabEmpty")));
    QTRY_VERIFY(!arrow());
}

void TestEditorTabBar::arrowOpensTheListAndASecondPressClosesIt()
{
    openTabs(3);
    QWidget *window = m_f->window->window();
    QTRY_VERIFY(arrow());
    const QPoint at = arrow()->mapTo(window, arrow()->rect().center());
    pressRelease(window, at);
    QTRY_VERIFY(PopupUtils::current());
    auto *list = PopupUtils::current()->findChild<EditorTagArrowPopup *>();
    QVERIFY(list);
    // For three rows the sum is 114 + 7.6 = 121.6, which rounds to 122. The literal below also
    // catches a change in the formula itself, which this comparison alone would not.
    QCOMPARE(list->height(), qRound(EditorTagArrowPopup::heightFor(3)));
    QCOMPARE(list->height(), 122); // 3 x 38 + 2 x 3.8
    m_f->savePicture(window, QStringLiteral("editor_tab_popup.png"));

    // A press on the arrow beside the open list (whose shadow covers the point that opened it).
    const QPoint again = arrow()->mapTo(window, QPoint(3, 3));
    // Makes sure the press will reach the arrow and not the popup, as otherwise the test would say
    // nothing about the arrow.
    QCOMPARE(under(window, again), arrow());
    pressRelease(window, again);
    // Settling before the check also catches a list that the same press closes and then opens
    // again.
    EditorFixture::settle();
    QVERIFY(!PopupUtils::isShowing());
    // A third press opens it again.
    pressRelease(window, at);
    QTRY_VERIFY(PopupUtils::isShowing());
}

void TestEditorTabBar::listTapsSwitchTabs()
{
    openTabs(3);
    auto *list = new EditorTagArrowPopup(m_f->logic());
    QVERIFY(PopupUtils::show(m_f->page(), QPoint(100, 40), list));
    // Builds the rows now, since the lookup by name follows at once without waiting.
    list->ensureBuilt();
    QWidget *current = list->findChild<QWidget *>(QStringLiteral("editorTagRow_") + m_f->small.chapters[2].id);
    QVERIFY(current);
    // Chapter 2 is already selected, being the last opened. Tapping its row must still close the
    // list and leave the selection alone.
    QTest::mouseClick(current, Qt::LeftButton, {}, QPoint(20, current->height() / 2));
    QVERIFY(!PopupUtils::isShowing());
    QCOMPARE(m_f->logic()->curTagLogic().value()->articleId(), m_f->small.chapters[2].id);

    list = new EditorTagArrowPopup(m_f->logic());
    QVERIFY(PopupUtils::show(m_f->page(), QPoint(100, 40), list));
    list->ensureBuilt();
    QWidget *firstRow = list->findChild<QWidget *>(QStringLiteral("editorTagRow_") + m_f->small.chapters[0].id);
    QTest::mouseClick(firstRow, Qt::LeftButton, {}, QPoint(20, firstRow->height() / 2));
    QVERIFY(!PopupUtils::isShowing());
    QCOMPARE(m_f->logic()->curTagLogic().value()->articleId(), m_f->small.chapters[0].id);
}

void TestEditorTabBar::listReordersByTheHandleOnly()
{
    openTabs(3);
    // Selects the middle tab so that the end of the test can tell article from index: after the
    // move its article stands at index 0 and must still be the selected one.
    m_f->logic()->tagPageTabController()->animateTo(1);
    auto *list = new EditorTagArrowPopup(m_f->logic());
    QVERIFY(PopupUtils::show(m_f->page(), QPoint(100, 40), list));
    list->ensureBuilt();
    EditorFixture::settle();
    QWidget *row = list->findChild<QWidget *>(QStringLiteral("editorTagRow_") + m_f->small.chapters[0].id);
    QVERIFY(row);
    // Pressing the name and moving starts no drag.
    QTest::mousePress(row, Qt::LeftButton, {}, QPoint(20, 10));
    // Moves 70 pixels down, while the handle below starts its drag with only startDragDistance() +
    // 2.
    QTest::mouseMove(row, QPoint(20, 80));
    QVERIFY(!OvDragController::instance()->isDragging());
    QTest::mouseRelease(row, Qt::LeftButton, {}, QPoint(20, 80));

    // The handle drags the first row below the third.
    QWidget *handle = row->findChild<QWidget *>(QStringLiteral("editorTagHandle"));
    const QPoint grip = handle->rect().center();
    QTest::mousePress(handle, Qt::LeftButton, {}, grip);
    // The first move only passes the drag threshold, and the drag is confirmed before the pointer
    // goes on to its destination.
    QTest::mouseMove(handle, grip + QPoint(0, QApplication::startDragDistance() + 2));
    QVERIFY(OvDragController::instance()->isDragging());
    // The events keep going to the handle, so the drop point is converted to its coordinates. In a
    // list 122 pixels high it lies at y = 118, near the bottom of the third row, which means the
    // gap after the last one.
    const QPoint dest = handle->mapFrom(list, QPoint(list->width() - 10, list->height() - 4));
    QTest::mouseMove(handle, dest);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, dest);
    EditorFixture::settle();
    QStringList order;
    for (const TagLogic *tag : m_f->logic()->tagLogics().value())
        order << tag->articleId();
    // Moving the first entry behind the third turns 0, 1, 2 into 1, 2, 0.
    QCOMPARE(order, (QStringList{m_f->small.chapters[1].id, m_f->small.chapters[2].id, m_f->small.chapters[0].id}));
    QCOMPARE(m_f->logic()->curTagLogic().value()->articleId(), m_f->small.chapters[1].id);
}

void TestEditorTabBar::dropAfterATabClosedIsClamped()
{
    openTabs(3);
    auto *list = new EditorTagArrowPopup(m_f->logic());
    QVERIFY(PopupUtils::show(m_f->page(), QPoint(100, 40), list));
    list->ensureBuilt();
    // The drag of the last row started with three tabs; two are closed before the drop below the list.
    m_f->logic()->closeTabPage(m_f->small.chapters[1]);
    m_f->logic()->closeTabPage(m_f->small.chapters[0]);
    EditorFixture::settle();
    // The drop is signalled by hand with the outdated index 2, though only index 0 is left, and at
    // a point far below the list. The remaining tab must stay as it is.
    Q_EMIT OvDropTarget::of(list)->dropped(OvDragData{QStringLiteral("editorTab"), 2}, QPoint(10, 500));
    QCOMPARE(m_f->logic()->tagLogics().size(), 1);
    QCOMPARE(m_f->logic()->tagLogics().at(0)->articleId(), m_f->small.chapters[2].id);
    // One row has two gaps, 0 before it and 1 after it. Points far above or below the list give
    // the nearest of these, not a number outside that range.
    QCOMPARE(list->gapAt(-100), 0);
    QCOMPARE(list->gapAt(10000), 1);
}

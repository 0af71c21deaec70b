/*
 * Checks which pages a page view keeps built, what it reports and what may move it. The view gets
 * a list of builder functions and calls one when its page comes within two places of the current
 * one; pages further away are released unless wrapped to be kept alive. Tests move it through the
 * controller, then compare the number of builder calls, the reported page numbers and the widgets
 * themselves. The controller is passed as a plain pointer and has to outlive the view.
 */
#include <memory>

#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "support/test_window.h"
#include "widgets/ov_page_view/ov_page_view.h"
#include "widgets/ov_page_view/preload_page_controller.h"
#include "widgets/ov_view/ov_keep_alive_wrapper.h"

namespace {

// A page whose own scroll position tells whether it survived.
QWidget *tallPage(int index)
{
    auto *area = new QScrollArea;
    auto *content = new QWidget;
    // Much taller than the 400 px view, so there is always something to scroll vertically.
    content->setFixedSize(300, 3000);
    area->setWidget(content);
    area->setObjectName(QStringLiteral("page%1").arg(index));
    return area;
}

} // namespace

class TestOvPageView : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void keepsTwoPagesBuiltOnEachSide();
    void reportsOnlyRealChanges();
    void staysOnItsPageThroughResizes();
    void neitherWheelNorInnerScrollingMovesIt();
    void keepAlivePagesAreNeverReleased();

private:
    QList<OvPageView::PageBuilder> builders(int count, bool keepAliveFirst = false);

    std::unique_ptr<PreloadPageController> m_controller;
    std::unique_ptr<OvPageView> m_view;
    QList<int> m_reported;
    int m_builds = 0;
};

QList<OvPageView::PageBuilder> TestOvPageView::builders(int count, bool keepAliveFirst)
{
    QList<OvPageView::PageBuilder> list;
    for (int i = 0; i < count; ++i) {
        // The index is captured by value because the builder runs long after the loop. Counting
        // inside it shows a rebuild that isBuilt() alone could not tell from a kept page.
        list.append([this, i, keepAliveFirst]() -> QWidget * {
            ++m_builds;
            QWidget *page = tallPage(i);
            return keepAliveFirst && i == 0 ? new OvKeepAliveWrapper(page) : page;
        });
    }
    return list;
}

void TestOvPageView::init()
{
    m_reported.clear();
    m_builds = 0;
    m_controller = std::make_unique<PreloadPageController>();
    // The lists were cleared before this line, so a report made while the view is being created
    // would also be seen by the tests.
    m_view = std::make_unique<OvPageView>(builders(5), m_controller.get(), [this](int p) { m_reported << p; });
    m_view->resize(600, 400);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
}

void TestOvPageView::cleanup()
{
    // The view goes first because it was given the controller's raw pointer.
    m_view.reset();
    m_controller.reset();
    TestWindow::settle();
}

void TestOvPageView::keepsTwoPagesBuiltOnEachSide()
{
    // Page 0 has no neighbours on its left, so only pages 0, 1 and 2 are built.
    QCOMPARE(m_builds, 3);
    QVERIFY(m_view->isBuilt(0) && m_view->isBuilt(1) && m_view->isBuilt(2));
    QVERIFY(!m_view->isBuilt(3));

    m_controller->jumpToPage(2);
    QVERIFY(m_view->isBuilt(0)); // still within reach
    QVERIFY(m_view->isBuilt(4));

    // QPointer turns null when the widget is deleted, which shows that a released page is
    // destroyed and not just hidden. It is checked after settling, so the deletion may be
    // deferred.
    QPointer<QWidget> first = m_view->pageAt(0);
    m_controller->jumpToPage(4);
    QVERIFY(!m_view->isBuilt(0) && !m_view->isBuilt(1));
    QVERIFY(m_view->isBuilt(2) && m_view->isBuilt(3) && m_view->isBuilt(4));
    TestWindow::settle();
    QVERIFY(first.isNull());
    QVERIFY(m_view->pageAt(4)->isVisible());
    // Being built does not mean being visible: neighbours exist but stay hidden.
    QVERIFY(!m_view->pageAt(3)->isVisible());

    // A released page is built afresh when it comes back within reach.
    const int builds = m_builds;
    m_controller->jumpToPage(0);
    // Going from page 4 to page 0 needs pages 0 to 2. Page 2 was within reach of both, so only 0
    // and 1 are built again.
    QCOMPARE(m_builds, builds + 2);
}

void TestOvPageView::reportsOnlyRealChanges()
{
    m_controller->jumpToPage(0);
    // Page 0 is already current, so jumping to it is no change.
    QVERIFY(m_reported.isEmpty());
    m_controller->jumpToPage(4);
    QCOMPARE(m_reported, QList<int>{4});
    m_controller->jumpToPage(4);
    m_controller->jumpToPage(99); // clamped to the last page
    QCOMPARE(m_reported, QList<int>{4});
    QCOMPARE(m_controller->page(), 4);
}

void TestOvPageView::staysOnItsPageThroughResizes()
{
    m_controller->jumpToPage(3);
    for (const QSize size : {QSize(900, 500), QSize(320, 700)}) {
        m_view->resize(size);
        TestWindow::settle();
        QWidget *page = m_view->pageAt(3);
        // The page must fill the view exactly after each resize, with no offset left from the old
        // width.
        QCOMPARE(page->geometry(), m_view->rect());
        QVERIFY(page->isVisible());
        QCOMPARE(m_controller->page(), 3);
    }
}

void TestOvPageView::neitherWheelNorInnerScrollingMovesIt()
{
    auto *page = qobject_cast<QScrollArea *>(m_view->pageAt(0));
    // An angle delta of -480 is four ordinary wheel notches of 120 each, downwards. It goes to the
    // inner viewport, so the page may scroll while the view must not turn.
    QWheelEvent wheel(QPointF(100, 100), m_view->mapToGlobal(QPointF(100, 100)), QPoint(), QPoint(0, -480),
        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(page->viewport(), &wheel);
    QVERIFY(page->verticalScrollBar()->value() > 0);
    QWheelEvent sideways(QPointF(100, 100), m_view->mapToGlobal(QPointF(100, 100)), QPoint(), QPoint(-480, 0),
        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // This one is sent to the view itself, so no inner scroll area can take it first.
    QApplication::sendEvent(m_view.get(), &sideways);
    QCOMPARE(m_controller->page(), 0);
    QVERIFY(m_reported.isEmpty());

    // The page keeps its scroll position while it stays within reach.
    const int offset = page->verticalScrollBar()->value();
    m_controller->jumpToPage(2);
    m_controller->jumpToPage(0);
    // Page 0 is within reach of page 2, so the same widget comes back. A rebuilt page would start
    // at offset 0.
    QCOMPARE(qobject_cast<QScrollArea *>(m_view->pageAt(0))->verticalScrollBar()->value(), offset);
}

void TestOvPageView::keepAlivePagesAreNeverReleased()
{
    PreloadPageController controller;
    // Declared after the controller, so it is destroyed before it. The empty callback shows that
    // reporting is optional.
    OvPageView view(builders(5, true), &controller, {});
    QPointer<QWidget> first = view.pageAt(0);
    controller.jumpToPage(4);
    TestWindow::settle();
    QVERIFY(first);
    QVERIFY(view.isBuilt(0));
    // Page 1 has no wrapper and is released as usual, so the survival of page 0 is due to the
    // wrapper alone.
    QVERIFY(!view.isBuilt(1));
}

QTEST_MAIN(TestOvPageView)
#include "test_ov_page_view.moc"

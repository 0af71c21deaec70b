/*
 * Drives dragging inside one window with synthetic mouse events and checks what sources, targets
 * and the resize handle report. Scene builds a page with one drag source and three drop targets
 * and appends their signals to one log, so a test presses, moves, releases and then compares the
 * log in order. A drag has to be begun with start() before moveTo() or releaseAt() means anything
 * to a target. The resize handle tests build their own window and read the handle's signals and
 * its overlay instead.
 */
#include <memory>

#include <QApplication>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

#include "support/test_window.h"
#include "widgets/kit_test_utils.h"
#include "widgets/ov_drag/ov_drag.h"
#include "widgets/ov_drag/ov_drag_controller.h"
#include "widgets/ov_drag/ov_drag_source.h"
#include "widgets/ov_drag/ov_drop_target.h"
#include "widgets/ov_navigator/ov_navigator.h"

namespace {

// A page with a source, two targets side by side and a target inside the first that takes only books.
struct Scene
{
    // Members are initialised in the order they are declared: page has to come before source, a
    // and b, and a before inner, because each is passed on as a parent.
    TestWindow window{QSize(600, 300)};
    QWidget *page = new QWidget;
    QWidget *source = new QWidget(page);
    QWidget *a = new QWidget(page);
    QWidget *b = new QWidget(page);
    QWidget *inner = new QWidget(a);
    OvDragSource *drag = nullptr;
    QStringList log;
    QString kind = QStringLiteral("book");

    Scene()
    {
        // In page coordinates a covers x 150 to 349 and b covers 370 to 569, with a gap between
        // them. inner covers 20 to 69 of a in both directions, so (150, 150) in a lies outside it.
        source->setGeometry(10, 10, 100, 40);
        a->setGeometry(150, 10, 200, 200);
        b->setGeometry(370, 10, 200, 200);
        inner->setGeometry(20, 20, 50, 50);
        // The lambda reads kind through this when it is called, so a test can change kind after
        // building the Scene. The Scene must stay where it is, since these lambdas keep its
        // address.
        drag = new OvDragSource(source, [this] { return OvDragData{kind, 7}; });
        QObject::connect(drag, &OvDragSource::dragEnded, [this](bool dropped) {
            log << (dropped ? QStringLiteral("end:dropped") : QStringLiteral("end:cancelled"));
        });
        record(new OvDropTarget(a), QStringLiteral("A"));
        record(new OvDropTarget(b), QStringLiteral("B"));
        record(new OvDropTarget(inner, [](const OvDragData &d) { return d.kind == QLatin1String("book"); }),
            QStringLiteral("A1"));
        window.navigator()->pushPage(page);
        TestWindow::settle();
    }

    // name is captured by value because the lambdas run long after this call has returned. The
    // drop entry also holds the value and the position, which is in the coordinates of the target:
    // "B:drop 7 at 12,14".
    void record(OvDropTarget *target, QString name)
    {
        QObject::connect(target, &OvDropTarget::entered, [this, name] { log << name + QStringLiteral(":enter"); });
        QObject::connect(target, &OvDropTarget::moved, [this, name] { log << name + QStringLiteral(":move"); });
        QObject::connect(target, &OvDropTarget::left, [this, name] { log << name + QStringLiteral(":leave"); });
        QObject::connect(target, &OvDropTarget::dropped, [this, name](const OvDragData &d, QPoint at) {
            log << QStringLiteral("%1:drop %2 at %3,%4").arg(name).arg(d.value.toInt()).arg(at.x()).arg(at.y());
        });
    }

    // The source holds the pointer while the button is down, so every event goes to it.
    QPoint over(QWidget *widget, QPoint at) const { return source->mapFromGlobal(widget->mapToGlobal(at)); }
    void press() { QTest::mousePress(source, Qt::LeftButton, {}, QPoint(5, 5)); }
    void moveTo(QWidget *widget, QPoint at) { QTest::mouseMove(source, over(widget, at)); }
    void releaseAt(QWidget *widget, QPoint at) { QTest::mouseRelease(source, Qt::LeftButton, {}, over(widget, at)); }
    // The press at x 5 and the move to x 30 make 25 pixels, more than the usual start distance of
    // 10. Both points lie on the source and over no target, so the log is still empty when the
    // drag begins.
    void start()
    {
        press();
        QTest::mouseMove(source, QPoint(30, 5));
    }
};

} // namespace

class TestOvDrag : public QObject
{
    Q_OBJECT

private slots:
    void enterMoveLeaveDrop();
    void innerTargetWinsUnlessItRefuses_data();
    void innerTargetWinsUnlessItRefuses();
    void cancels_data();
    void cancels();
    void shortMovesStartNoDrag();
    void takesNothingFromOtherPrograms();
    void resizeHandleReportsMovesAndCoversTheWindow();
    void doubleClickOnTheHandleStartsNoDrag();
};

void TestOvDrag::enterMoveLeaveDrop()
{
    Scene s;
    s.start();
    OvDragController *controller = OvDragController::instance();
    QVERIFY(controller->isDragging());
    // A QPointer, because the picture is deleted after the drop while the test still holds on to
    // it.
    const QPointer<QWidget> proxy = controller->proxy();
    QVERIFY(proxy);
    QCOMPARE(proxy->parentWidget(), s.window.navigator());
    // The picture follows the pointer with the grab point under it.
    QCOMPARE(proxy->mapToGlobal(QPoint(5, 5)), s.source->mapToGlobal(QPoint(30, 5)));

    // The first move onto a target gives an enter and a move, the second only a move. Crossing to
    // b gives the leave of a before the enter of b. The release on b adds the drop, with no
    // further move, and the source hears of the end last.
    s.moveTo(s.a, QPoint(150, 150));
    s.moveTo(s.a, QPoint(160, 150));
    s.moveTo(s.b, QPoint(10, 10));
    s.releaseAt(s.b, QPoint(12, 14));
    QCOMPARE(s.log,
        (QStringList{
            "A:enter", "A:move", "A:move", "A:leave", "B:enter", "B:move", "B:drop 7 at 12,14", "end:dropped"}));
    QVERIFY(!controller->isDragging());
    // The picture may outlive the end of the drag, so this waits with the event loop running
    // instead of checking once.
    QTRY_VERIFY(!proxy);
}

void TestOvDrag::innerTargetWinsUnlessItRefuses_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("log");
    // Only the innermost accepting target hears of the pointer, so A stays silent while A1 has it.
    // There is no move between the hover and the release, so the release itself has to switch
    // targets before it drops.
    QTest::newRow("accepted by the inner target")
        << "book"
        << QStringList{"A1:enter", "A1:move", "A1:leave", "A:enter", "A:move", "A:drop 7 at 150,150", "end:dropped"};
    // With A1 refusing, the hover at (10, 10) in inner counts as (30, 30) in a, and A has the drag
    // from the start. The release then finds its target unchanged and adds only the drop.
    QTest::newRow("refused by the inner target")
        << "group" << QStringList{"A:enter", "A:move", "A:drop 7 at 150,150", "end:dropped"};
}

void TestOvDrag::innerTargetWinsUnlessItRefuses()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, log);
    Scene s;
    s.kind = kind;
    s.start();
    s.moveTo(s.inner, QPoint(10, 10));
    s.releaseAt(s.a, QPoint(150, 150));
    QCOMPARE(s.log, log);
}

void TestOvDrag::cancels_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("escape") << "escape";
    QTest::newRow("release over no target") << "release outside";
    QTest::newRow("release outside the window") << "release beyond";
}

// Each way of cancelling has to leave the same log: the target that was entered is left, nothing
// is dropped, and the source is told of a cancelled end once.
void TestOvDrag::cancels()
{
    QFETCH(QString, how);
    Scene s;
    s.start();
    s.moveTo(s.a, QPoint(100, 100));
    if (how == QLatin1String("escape")) {
        QTest::keyClick(s.window.window(), Qt::Key_Escape);
        // Checked here and again at the end, so that entries added by the moves after the Escape
        // would show up.
        QCOMPARE(s.log, (QStringList{"A:enter", "A:move", "A:leave", "end:cancelled"}));
        // The rest of that press does nothing.
        s.moveTo(s.b, QPoint(10, 10));
        s.releaseAt(s.b, QPoint(10, 10));
    } else if (how == QLatin1String("release outside")) {
        // a ends at y 209, so this point of the page is below both targets.
        s.moveTo(s.page, QPoint(120, 250));
        s.releaseAt(s.page, QPoint(120, 250));
    } else {
        // x 900 is past the right edge of the 600 pixel window; the event still reaches the source
        // because it is sent to it directly.
        s.moveTo(s.page, QPoint(900, 100));
        s.releaseAt(s.page, QPoint(900, 100));
    }
    QCOMPARE(s.log, (QStringList{"A:enter", "A:move", "A:leave", "end:cancelled"}));
    QVERIFY(!OvDragController::instance()->isDragging());
    // The page's navigator did not take the Escape for itself: its page is still there.
    QCOMPARE(s.window.navigator()->routes().size(), 1);
}

void TestOvDrag::shortMovesStartNoDrag()
{
    Scene s;
    QSignalSpy started(s.drag, &OvDragSource::dragStarted);
    s.press();
    // One pixel short of the distance that starts a drag: with a distance of 10 the pointer goes
    // from x 5 to x 14, which is 9 pixels.
    QTest::mouseMove(s.source, QPoint(5 + QApplication::startDragDistance() - 1, 5));
    QTest::mouseRelease(s.source, Qt::LeftButton, {}, QPoint(6, 5));
    QCOMPARE(started.size(), 0);
    QVERIFY(s.log.isEmpty());
}

void TestOvDrag::takesNothingFromOtherPrograms()
{
    Scene s;
    // The targets work without Qt's own drop handling, so the widget must not be registered for
    // system drops. The event below is made by hand to show that it stays unaccepted and unlogged.
    QVERIFY(!s.a->acceptDrops());
    QMimeData mime;
    mime.setText(QStringLiteral("from another program"));
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(s.a, &enter);
    QVERIFY(!enter.isAccepted());
    QVERIFY(s.log.isEmpty());
}

void TestOvDrag::resizeHandleReportsMovesAndCoversTheWindow()
{
    TestWindow window(QSize(600, 300));
    auto *page = new QWidget;
    auto *handle = new OvDrag(nullptr, page);
    handle->setGeometry(200, 0, 7, 300);
    window.navigator()->pushPage(page);
    TestWindow::settle();
    QCOMPARE(handle->cursor().shape(), Qt::SplitHCursor);
    qreal dx = 0;
    int updates = 0;
    connect(handle, &OvDrag::dragUpdated, [&](const QPointF &delta) {
        dx += delta.x();
        ++updates;
    });
    QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(3, 100));
    QTest::mouseMove(handle, QPoint(13, 100));
    // The pointer soon leaves the 7 pixel wide handle, so during the drag an overlay over the
    // whole navigator has to keep the resize cursor showing.
    QVERIFY(OvDrag::overlayEntry());
    QCOMPARE(OvDrag::overlayEntry()->parentWidget(), window.navigator());
    QCOMPARE(OvDrag::overlayEntry()->geometry(), window.navigator()->rect());
    QCOMPARE(OvDrag::overlayEntry()->cursor().shape(), Qt::SplitHCursor);
    QTest::mouseMove(handle, QPoint(23, 101));
    QTest::mouseMove(handle, QPoint(-7, 101));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(-7, 101));
    // Each delta is measured from the previous point and not from the press: 3 to 13 gives 10, 13
    // to 23 gives 10 and 23 to -7 gives -30, which adds up to -10. Distances from the press would
    // add up to 20.
    QCOMPARE(updates, 3);
    QCOMPARE(dx, -10.0);
    QVERIFY(!OvDrag::overlayEntry());
    QVERIFY(!OvDragController::instance()->proxy());
}

void TestOvDrag::doubleClickOnTheHandleStartsNoDrag()
{
    TestWindow window(QSize(400, 300));
    auto *page = new QWidget;
    auto *handle = new OvDrag(nullptr, page);
    handle->setGeometry(100, 0, 7, 300);
    window.navigator()->pushPage(page);
    TestWindow::settle();
    QSignalSpy doubles(handle, &OvDrag::doubleTapped);
    QSignalSpy updates(handle, &OvDrag::dragUpdated);
    // A double click is made of two presses at one point, so neither may be reported as a drag or
    // leave an overlay behind.
    QTest::mouseDClick(handle, Qt::LeftButton, {}, QPoint(3, 50));
    QCOMPARE(doubles.size(), 1);
    QCOMPARE(updates.size(), 0);
    QVERIFY(!OvDrag::overlayEntry());
}

// Written out in place of QTEST_MAIN so that the fixed font is set after the application exists
// and before the first test runs.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    KitTest::useFixedFont();
    TestOvDrag test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_ov_drag.moc"

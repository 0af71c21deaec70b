/*
 * Checks that the main window opens with the right size and state, stores changes for the next
 * start, and offers resize borders. A Start object stands for one run of the program; ending its
 * scope and making another imitates a restart, and the values kept through SpUtils link the two.
 * The test environment lasts for one test function, so stored values pass between its starts but
 * not to other tests. The screen is fixed at 1600 by 1000, on which the expected sizes rest.
 */
#include <memory>

#include <QApplication>
#include <QCursor>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include "core/setting/sp_utils.h"
#include "support/test_env.h"
#include "widgets/ov_window/ov_window_resizer.h"
#include "widgets/ov_window/window_utils.h"

namespace {

// One run of the program as far as its window goes: the store opened from the folders, the window prepared,
// watched and shown.
class Start final
{
public:
    Start()
    {
        // Opening the store again for each run makes a later Start read what an earlier one left
        // behind.
        SpUtils::init();
        WindowUtils::init(&window);
        WindowUtils::watch(&window);
        // Nothing here calls show(): the window appears through WindowUtils, possibly a little
        // later, so the constructor waits for it.
        if (!QTest::qWaitFor([this] { return window.isVisible(); }))
            qWarning("the window was never shown");
    }
    QWidget window;
};

} // namespace

class TestWindowUtils : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void firstStartOpensAtTheDefaultSize();
    void sizeIsRestoredAtTheNextStart();
    void maximisedAndFullScreenAreRestored();
    void sizeFromALargerScreenOpensFullyVisible_data();
    void sizeFromALargerScreenOpensFullyVisible();
    void bordersShowResizeCursorsAndStartTheResize_data();
    void bordersShowResizeCursorsAndStartTheResize();

private:
    std::unique_ptr<TestEnv> m_env;
};

void TestWindowUtils::init()
{
    m_env = std::make_unique<TestEnv>();
}

void TestWindowUtils::cleanup()
{
    m_env.reset();
}

void TestWindowUtils::firstStartOpensAtTheDefaultSize()
{
    Start start;
    QCOMPARE(start.window.size(), QSize(1050, 720));
    QCOMPARE(start.window.minimumSize(), QSize(700, 400));
    QVERIFY(start.window.windowFlags() & Qt::FramelessWindowHint);
    const QRect area = start.window.screen()->availableGeometry();
    // Halving odd remainders can shift each centre by a pixel, hence the tolerance. On this screen
    // the window stands at ((1600 - 1050) / 2, (1000 - 720) / 2) = (275, 140).
    QVERIFY((start.window.geometry().center() - area.center()).manhattanLength() <= 2);
    start.window.resize(500, 300);
    // Qt raises a size below the minimum to the minimum, here in both directions.
    QCOMPARE(start.window.size(), QSize(700, 400));
}

void TestWindowUtils::sizeIsRestoredAtTheNextStart()
{
    {
        Start first;
        first.window.resize(900, 640);
        // The new size may reach the store some time after the resize. The fallback 0 cannot be
        // mistaken for the expected value.
        QTRY_COMPARE(SpUtils::getInt(WindowUtils::widthKey(), 0), 900);
        QTRY_COMPARE(SpUtils::getInt(WindowUtils::heightKey(), 0), 640);
    }
    Start second;
    QCOMPARE(second.window.size(), QSize(900, 640));
    QVERIFY(!second.window.isMaximized());
}

void TestWindowUtils::maximisedAndFullScreenAreRestored()
{
    {
        Start first;
        first.window.showMaximized();
        // The fallback is the opposite of the expected value, here and below, so a missing key
        // cannot pass the check.
        QTRY_VERIFY(SpUtils::getBool(WindowUtils::isMaxKey(), false));
    }
    {
        Start second;
        QTRY_VERIFY(second.window.isMaximized());
        // Leaving the maximised state first clears its key, so the third start finds only full
        // screen stored.
        second.window.showNormal();
        QTRY_VERIFY(!SpUtils::getBool(WindowUtils::isMaxKey(), true));
        second.window.showFullScreen();
        QTRY_VERIFY(SpUtils::getBool(WindowUtils::isFullKey(), false));
    }
    Start third;
    QTRY_VERIFY(third.window.isFullScreen());
    third.window.showNormal();
    QTRY_VERIFY(!SpUtils::getBool(WindowUtils::isFullKey(), true));
}

void TestWindowUtils::sizeFromALargerScreenOpensFullyVisible_data()
{
    QTest::addColumn<QSize>("saved");
    QTest::addColumn<QSize>("opened");
    // Each direction is cut to the screen separately: 3000 becomes 1600 and 2000 becomes 1000.
    QTest::newRow("larger both ways") << QSize(3000, 2000) << QSize(1600, 1000);
    // Only the width is cut; the height of 700 fits and stays as saved.
    QTest::newRow("wider only") << QSize(2400, 700) << QSize(1600, 700);
    QTest::newRow("taller only") << QSize(900, 1300) << QSize(900, 1000);
}

void TestWindowUtils::sizeFromALargerScreenOpensFullyVisible()
{
    QFETCH(QSize, saved);
    QFETCH(QSize, opened);
    SpUtils::init();
    // Stored before Start is made, because the window takes its size from the store while it
    // opens.
    await(SpUtils::putInt(WindowUtils::widthKey(), saved.width()));
    await(SpUtils::putInt(WindowUtils::heightKey(), saved.height()));
    Start start;
    const QRect area = start.window.screen()->availableGeometry();
    // Makes sure of the screen on which the sizes in the rows are based.
    QCOMPARE(area, QRect(0, 0, 1600, 1000));
    QCOMPARE(start.window.size(), opened);
    // The right size alone is not enough: the position must keep the whole frame on the screen
    // too.
    QVERIFY2(area.contains(start.window.frameGeometry()),
        qPrintable(
            QStringLiteral("%1,%2").arg(start.window.frameGeometry().x()).arg(start.window.frameGeometry().y())));
    // The next change of size stores a size this screen can show.
    start.window.resize(opened - QSize(10, 10));
    // For the first row the stored width becomes 1600 - 10 = 1590 and no longer 3000.
    QTRY_COMPARE(SpUtils::getInt(WindowUtils::widthKey(), 0), opened.width() - 10);
    QTRY_COMPARE(SpUtils::getInt(WindowUtils::heightKey(), 0), opened.height() - 10);
}

void TestWindowUtils::bordersShowResizeCursorsAndStartTheResize_data()
{
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<int>("shape");
    // Cursor shape and edges travel as plain int, so that -1 can mean "no resize cursor" and 0 "no
    // edge".
    QTest::addColumn<int>("edges");
    const int w = WindowUtils::defaultWidth;
    const int h = WindowUtils::defaultHeight;
    QTest::newRow("left") << QPoint(1, 300) << int(Qt::SizeHorCursor) << int(Qt::LeftEdge);
    // With the default width of 1050 this is x = 1047, the third pixel from the right.
    QTest::newRow("right") << QPoint(w - 3, 300) << int(Qt::SizeHorCursor) << int(Qt::RightEdge);
    QTest::newRow("top") << QPoint(500, 0) << int(Qt::SizeVerCursor) << int(Qt::TopEdge);
    QTest::newRow("bottom") << QPoint(500, h - 1) << int(Qt::SizeVerCursor) << int(Qt::BottomEdge);
    // Where two borders meet, both edges are reported and the cursor is diagonal; opposite corners
    // share a shape.
    QTest::newRow("top left") << QPoint(2, 2) << int(Qt::SizeFDiagCursor) << int(Qt::TopEdge | Qt::LeftEdge);
    QTest::newRow("bottom right") << QPoint(w - 1, h - 2) << int(Qt::SizeFDiagCursor)
                                  << int(Qt::BottomEdge | Qt::RightEdge);
    QTest::newRow("top right") << QPoint(w - 2, 1) << int(Qt::SizeBDiagCursor) << int(Qt::TopEdge | Qt::RightEdge);
    // h - 4 is the fourth pixel from the bottom, so this row needs a band at least 4 px deep.
    QTest::newRow("bottom left") << QPoint(0, h - 4) << int(Qt::SizeBDiagCursor) << int(Qt::BottomEdge | Qt::LeftEdge);
    // The band covers x = 0 to band - 1, so x = band is the first position that belongs to the
    // content again.
    QTest::newRow("just inside") << QPoint(OvWindowResizer::band, 300) << -1 << 0;
}

void TestWindowUtils::bordersShowResizeCursorsAndStartTheResize()
{
    QFETCH(QPoint, at);
    QFETCH(int, shape);
    QFETCH(int, edges);
    Start start;
    // The content fills the window up to its border, as every screen does.
    auto *content = new QWidget(&start.window);
    content->setGeometry(start.window.rect());
    // A cursor of its own under the whole border: the resize cursor has to win over it, which an
    // application override cursor does.
    content->setCursor(Qt::IBeamCursor);
    content->show();
    QWindow *handle = start.window.windowHandle();
    // The events below are sent to the native window, so it must exist and be exposed first.
    QTRY_VERIFY(handle && handle->isExposed());
    QCOMPARE(int(OvWindowResizer::edgesAt(at, start.window.size())), edges);

    // Reads the override cursor rather than the cursor of a widget; -1 matches the value in the
    // rows for no resize cursor.
    const auto shown
        = [] { return QGuiApplication::overrideCursor() ? int(QGuiApplication::overrideCursor()->shape()) : -1; };
    // Starts from the middle, so that the following move really enters the border and no earlier
    // cursor is left.
    QTest::mouseMove(handle, QPoint(500, 300));
    QCOMPARE(shown(), -1);
    QTest::mouseMove(handle, at);
    QCOMPARE(shown(), shape);
    const int before = OvWindowResizer::resizeRequests();
    QTest::mousePress(handle, Qt::LeftButton, {}, at);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, at);
    // A press on a border asks for exactly one resize; in the "just inside" row edges is 0 and the
    // count stays.
    QCOMPARE(OvWindowResizer::resizeRequests(), before + (edges ? 1 : 0));
    QTest::mouseMove(handle, QPoint(500, 300));
    // Leaving the border must take the override away, or the resize cursor would stay over the
    // whole application.
    QCOMPARE(shown(), -1);

    // A maximised window has no border to drag.
    start.window.showMaximized();
    QTRY_VERIFY(start.window.isMaximized());
    QTest::mouseMove(handle, QPoint(1, 300));
    QCOMPARE(shown(), -1);
    QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(1, 300));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(1, 300));
    // Still the earlier count: the press at x = 1 on the maximised window added nothing.
    QCOMPARE(OvWindowResizer::resizeRequests(), before + (edges ? 1 : 0));
}

// Stands in for QTEST_MAIN, which would create the application before useScreen() could be called.
int main(int argc, char **argv)
{
    // Sizes kept from a larger screen are tried on this one.
    TestEnv::useScreen(QSize(1600, 1000));
    QApplication app(argc, argv);
    TestWindowUtils test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_window_utils.moc"

#include <memory>

#include <QTest>
#include <QWidget>

#include "core/setting/sp_utils.h"
#include "support/test_env.h"
#include "widgets/ov_window/window_utils.h"

namespace {

// One run of the program as far as its window goes: the store opened from the folders, the window prepared,
// watched and shown.
class Start final
{
public:
    Start()
    {
        SpUtils::init();
        WindowUtils::init(&window);
        WindowUtils::watch(&window);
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
    QVERIFY((start.window.geometry().center() - area.center()).manhattanLength() <= 2);
    start.window.resize(500, 300);
    QCOMPARE(start.window.size(), QSize(700, 400));
}

void TestWindowUtils::sizeIsRestoredAtTheNextStart()
{
    {
        Start first;
        first.window.resize(900, 640);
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
        QTRY_VERIFY(SpUtils::getBool(WindowUtils::isMaxKey(), false));
    }
    {
        Start second;
        QTRY_VERIFY(second.window.isMaximized());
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

QTEST_MAIN(TestWindowUtils)
#include "test_window_utils.moc"

/*
 * Drives the title bar inside a test window and checks its geometry, colours, title lines, back
 * button, icon menus and sync button, and the dragging of the window. Most tests put a bar on the
 * window's navigator through pushBar() and then read its state or send it synthetic mouse events.
 * Environment and window are made anew for each test, but the sync flags and the counters of
 * started syncs and move requests are static. For that reason cleanup() resets the flags, and the
 * tests compare a counter with a value read beforehand.
 */
#include <memory>

#include <QApplication>
#include <QLabel>
#include <QTest>

#include "core/sync/sync_utils.h"
#include "support/test_env.h"
#include "support/test_window.h"
#include "widgets/ov_assets/ov_assets.h"
#include "widgets/ov_navigator/ov_navigator.h"
#include "widgets/ov_theme/ov_theme_utils.h"
#include "widgets/ov_title_bar/ov_drag_to_move.h"
#include "widgets/ov_title_bar/ov_title_bar.h"
#include "widgets/ov_title_bar/ov_title_bar_icon_menu.h"
#include "widgets/ov_title_bar/ov_title_bar_sync_menu.h"
#include "widgets/ov_title_bar/ov_title_bar_text_menu.h"
#include "widgets/ov_tooltip/ov_tooltip.h"

namespace {

// How many pixels of the picture are close to the colour.
int pixelsNear(const QImage &image, QColor colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Near means that the three channel differences add up to less than 40, so slightly
            // blended edge pixels still count. Black against (18, 52, 86) gives 18 + 52 + 86 = 156
            // and does not.
            if (c.alpha() > 128
                && std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green())
                        + std::abs(c.blue() - colour.blue())
                    < 40)
                ++count;
        }
    }
    return count;
}

} // namespace

class TestOvTitleBar : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void barHasTheDrawnSizesAndColours_data();
    void barHasTheDrawnSizesAndColours();
    void titleStaysCentredWithoutBack();
    void longTitleEndsInAnEllipsisOnTheSecondLine();
    void backClosesTheRouteTheBarStandsIn();
    void iconMenuReportsTheReleasePoint();
    void iconPathsOfEitherKindAreDrawnTinted();
    void syncButtonFollowsTheSyncState();
    void pressOnTheBarMovesTheWindow();

private:
    OvTitleBar *pushBar(const QString &title, OvTitleBar::Options options = {});

    // Declared before the window, so that the window is destroyed first even without cleanup().
    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<TestWindow> m_window;
};

void TestOvTitleBar::init()
{
    m_env = std::make_unique<TestEnv>();
    m_window = std::make_unique<TestWindow>(QSize(600, 400));
}

void TestOvTitleBar::cleanup()
{
    // Static flags would carry over into the next test: syncButtonFollowsTheSyncState() ends with
    // isNeedSync still true.
    SyncUtils::isSyncing().set(false);
    SyncUtils::isNeedSync().set(false);
    // The window's widgets were built under the environment, so they go before it.
    m_window.reset();
    m_env.reset();
}

OvTitleBar *TestOvTitleBar::pushBar(const QString &title, OvTitleBar::Options options)
{
    // A plain holder without a layout, so the bar keeps the size set here by hand.
    auto *holder = new QWidget;
    auto *bar = new OvTitleBar(title, std::move(options), holder);
    bar->resize(600, 70);
    m_window->navigator()->pushPage(holder);
    bar->ensureBuilt();
    bar->show();
    // A timeout only warns; the test then goes on and fails at its own checks.
    if (!QTest::qWaitFor([bar] { return bar->bar() && bar->bar()->isVisible(); }))
        qWarning("the title bar was never shown");
    // The hint is read after the build, when the bar's content exists; the height given above was
    // only provisional.
    bar->resize(600, bar->sizeHint().height());
    TestWindow::settle();
    return bar;
}

void TestOvTitleBar::barHasTheDrawnSizesAndColours_data()
{
    QTest::addColumn<bool>("lightStyle");
    QTest::newRow("coloured") << false;
    QTest::newRow("light") << true;
}

void TestOvTitleBar::barHasTheDrawnSizesAndColours()
{
    QFETCH(bool, lightStyle);
    OvTitleBar::Options options;
    options.lightStyle = lightStyle;
    // The menu takes its own style flag, which has to match the bar's for the text colour check
    // below.
    options.actions = {new OvTitleBarTextMenu(QStringLiteral("完成"), {}, lightStyle)};
    OvTitleBar *bar = pushBar(QStringLiteral("目录"), std::move(options));
    const OvBaseTheme c = OvThemeUtils::appTheme().value();

    QCOMPARE(bar->height(), 24 + 46);
    QCOMPARE(bar->bar()->geometry(), QRect(0, 24, 600, 46));
    // The 32 px button is centred in the 46 px strip: (46 - 32) / 2 = 7 px from its top.
    QCOMPARE(bar->backButton()->geometry(), QRect(6, (46 - 32) / 2, 32, 32));
    auto *done = bar->findChild<OvTitleBarTextMenu *>();
    // x = width() is one past the last pixel, so the right edge lands at 594 and leaves a 6 px
    // margin.
    QCOMPARE(done->mapTo(bar->bar(), QPoint(done->width(), 0)).x(), 600 - 6);
    QCOMPARE(done->height(), 46);
    // The title keeps 80 px free on both sides: 600 - 160 = 440 px wide, with its middle at 80 +
    // 220 = 300.
    QCOMPARE(bar->titleRect(), QRect(80, 0, 600 - 160, 46));

    const QImage strip = bar->bar()->grab().toImage();
    const QColor background = lightStyle ? c.cardFF : c.titleBarBg;
    // The sample point lies to the left of the short centred title, so it shows plain background.
    QCOMPARE(strip.pixelColor(200, 5).rgba(), background.rgba());
    QCOMPARE(done->textColor(), lightStyle ? c.text00 : c.titleBarText);
    QCOMPARE(bar->backButton()->iconColor(), lightStyle ? c.text00 : c.titleBarText);
    // The getters above only report colours; this count shows that text and icon were really
    // painted with them.
    QVERIFY(pixelsNear(strip, lightStyle ? c.text00 : c.titleBarText) > 20);
}

void TestOvTitleBar::titleStaysCentredWithoutBack()
{
    OvTitleBar::Options options;
    options.showBack = false;
    OvTitleBar *bar = pushBar(QStringLiteral("设置"), std::move(options));
    QCOMPARE(bar->backButton(), nullptr);
    // The same rectangle as with a back button: the free 80 px on the left stay, otherwise the
    // title would move off the middle at x = 300.
    QCOMPARE(bar->titleRect(), QRect(80, 0, 600 - 160, 46));
}

void TestOvTitleBar::longTitleEndsInAnEllipsisOnTheSecondLine()
{
    // Five characters repeated 20 times give 100, too many for two lines of the 440 px title.
    const QString longTitle = QStringLiteral("很长的标题").repeated(20);
    OvTitleBar *bar = pushBar(longTitle);
    const QStringList lines = bar->titleLines();
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines.last().endsWith(QChar(0x2026)));
    // The first line must be an unchanged beginning of the title; only the last line may be
    // shortened.
    QVERIFY(longTitle.startsWith(lines.first()));
    QCOMPARE(pushBar(QStringLiteral("短标题"))->titleLines(), QStringList{"短标题"});
}

void TestOvTitleBar::backClosesTheRouteTheBarStandsIn()
{
    OvTitleBar *bar = pushBar(QStringLiteral("页"));
    OvRoute *own = OvNavigator::routeOf(bar);
    // The sheet becomes the topmost route, so a back button that simply closed the top would
    // remove the wrong one.
    OvRoute *above = m_window->navigator()->pushLayer(OvRouteKind::BottomSheet, new QLabel(QStringLiteral("面板")));
    // The event goes straight to the button, so the sheet lying above it does not catch the click.
    QTest::mouseClick(bar->backButton(), Qt::LeftButton);
    QVERIFY(own->isRemoved());
    QVERIFY(!above->isRemoved());
}

void TestOvTitleBar::iconMenuReportsTheReleasePoint()
{
    // A point that no release inside the icon can report, so it stands for "not called".
    QPoint reported(-1, -1);
    OvTitleBar::Options options;
    options.actions = {new OvTitleBarIconMenu(
        QStringLiteral("设置"), QStringLiteral("assets/icons/ic_common_sync.png"), [&](QPoint p) { reported = p; },
        false)};
    OvTitleBar *bar = pushBar(QStringLiteral("页"), std::move(options));
    const auto menus = bar->findChildren<OvTitleBarIconMenu *>();
    // The back button is an icon menu too, so the search finds both; this picks the other one
    // whichever order they come in.
    OvTitleBarIconMenu *settings = menus.first() == bar->backButton() ? menus.last() : menus.first();
    QTest::mouseClick(settings, Qt::LeftButton, {}, QPoint(10, 12));
    // The callback gets the point in the navigator's coordinates, not in those of the icon.
    QCOMPARE(reported, settings->mapTo(m_window->navigator(), QPoint(10, 12)));
    // A press that leaves the icon before its release is no tap.
    reported = QPoint(-1, -1);
    QTest::mousePress(settings, Qt::LeftButton, {}, QPoint(10, 12));
    QTest::mouseRelease(settings, Qt::LeftButton, {}, QPoint(100, 12));
    QCOMPARE(reported, QPoint(-1, -1));

    QVERIFY(settings->tooltip());
    settings->tooltip()->showNow();
    QLabel *bubble = settings->tooltip()->bubble();
    QCOMPARE(bubble->text(), QStringLiteral("设置"));
    const QPoint centre = settings->mapTo(m_window->navigator(), settings->rect().center());
    // The bubble hangs below the middle of the icon, not below its lower edge.
    QCOMPARE(bubble->geometry().top(), centre.y() + OvTooltip::defaultOffset);
    // QRect::center() rounds down for even widths (32 px gives 15, not 15.5), hence the tolerance
    // of one pixel.
    QVERIFY(std::abs(bubble->geometry().center().x() - centre.x()) <= 1);
}

void TestOvTitleBar::iconPathsOfEitherKindAreDrawnTinted()
{
    QVERIFY(OvAssets::exists(QStringLiteral("assets/icons/ic_common_back.png")));
    QVERIFY(OvAssets::isVector(QStringLiteral("assets/icons/ic_common_back.svg")));
    QVERIFY(!OvAssets::exists(QStringLiteral("assets/icons/no_such_icon.png")));
    for (const QString &path :
        {QStringLiteral("assets/icons/ic_common_back.png"), QStringLiteral("assets/icons/ic_common_back.svg")}) {
        const QPixmap pm = OvAssets::pixmap(path, QSize(19, 19), 1.0, QColor(0x12, 0x34, 0x56));
        QVERIFY(!pm.isNull());
        QCOMPARE(pixelsNear(pm.toImage(), QColor(0x12, 0x34, 0x56)) > 10, true);
        // The tint is 156 away from black by the sum used in pixelsNear(), so a pixel counted here
        // would have kept a dark colour of its own.
        QCOMPARE(pixelsNear(pm.toImage(), Qt::black), 0);
    }
}

void TestOvTitleBar::syncButtonFollowsTheSyncState()
{
    OvTitleBar::Options options;
    auto *sync = new OvTitleBarSyncMenu(QColor(Qt::white));
    options.actions = {sync};
    pushBar(QStringLiteral("书架"), std::move(options));
    QVERIFY(!sync->showsSpinner());
    QVERIFY(!sync->showsDot());
    QCOMPARE(sync->tooltip()->text(), QStringLiteral("同步"));

    SyncUtils::isNeedSync().set(true);
    // The button may follow the flag only in a later turn of the event loop, so the state is
    // polled.
    QTRY_VERIFY(sync->showsDot());
    SyncUtils::isSyncing().set(true);
    QTRY_VERIFY(sync->showsSpinner());
    // While a sync runs the spinner takes the place of the dot, although isNeedSync is still true.
    QVERIFY(!sync->showsDot());
    QCOMPARE(sync->tooltip()->text(), QStringLiteral("同步中"));

    // A tap starts a full sync in either state.
    const int started = SyncUtils::startedSyncCount();
    QTest::mouseClick(sync, Qt::LeftButton);
    SyncUtils::isSyncing().set(false);
    QTRY_VERIFY(!sync->showsSpinner());
    QTest::mouseClick(sync, Qt::LeftButton);
    // One start for the tap made while isSyncing was true and one for the tap after it.
    QTRY_COMPARE(SyncUtils::startedSyncCount(), started + 2);
    // The dot returns because nothing has cleared isNeedSync since it was set above.
    QVERIFY(sync->showsDot());
}

void TestOvTitleBar::pressOnTheBarMovesTheWindow()
{
    OvTitleBar *bar = pushBar(QStringLiteral("页"));
    const int before = OvDragToMove::moveRequests();
    // A press alone leaves the pointer to the program, so that a second click can make a double click.
    QTest::mousePress(bar->bar(), Qt::LeftButton, {}, QPoint(300, 20));
    QTest::mouseRelease(bar->bar(), Qt::LeftButton, {}, QPoint(300, 20));
    QCOMPARE(OvDragToMove::moveRequests(), before);
    // Dragging past the drag distance moves the window, once.
    QTest::mousePress(bar->bar(), Qt::LeftButton, {}, QPoint(300, 20));
    // One pixel is still within the drag distance, so it must not count as a drag.
    QTest::mouseMove(bar->bar(), QPoint(301, 20));
    QCOMPARE(OvDragToMove::moveRequests(), before);
    QTest::mouseMove(bar->bar(), QPoint(300 + QApplication::startDragDistance() + 1, 20));
    // A further move with the button still held must not ask for a second window move.
    QTest::mouseMove(bar->bar(), QPoint(360, 24));
    QTest::mouseRelease(bar->bar(), Qt::LeftButton, {}, QPoint(360, 24));
    QCOMPARE(OvDragToMove::moveRequests(), before + 1);
    // A click on the back button belongs to the button and must not be taken for a drag of the
    // bar.
    QTest::mouseClick(bar->backButton(), Qt::LeftButton);
    QCOMPARE(OvDragToMove::moveRequests(), before + 1);
}

QTEST_MAIN(TestOvTitleBar)
#include "test_ov_title_bar.moc"

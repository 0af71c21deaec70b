/*
 * Checks application services that keep their state in statics: lifecycle steps, keyboard inset,
 * allowed orientations and navigation bar height. Since that state outlives a test, init creates a
 * fresh environment and then puts the observer, the bar and the orientation back to a known start.
 * Tests feed platform values in through the notify, apply, note and update calls and read the
 * result from the getters.
 */
#include <memory>

#include <QTest>

#include "core/services/bar_utils.h"
#include "core/services/keyboard_utils.h"
#include "core/services/orientation_utils.h"
#include "core/services/ov_lifecycle_observer.h"
#include "core/setting/setting_utils.h"
#include "support/test_env.h"

// Lets the enum be a column type of a test table.
Q_DECLARE_METATYPE(AllowedOrientations)

class TestAppServices : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void lifecycleWalksTheStatesInOrder();
    void observerWithoutMetricsIgnoresResizes();
    void keyboardShowsFromAnInsetOfFifty_data();
    void keyboardShowsFromAnInsetOfFifty();
    void orientationModeKnowsThreeTexts_data();
    void orientationModeKnowsThreeTexts();
    void navBarHeightFollowsTheOrientation();

private:
    std::unique_ptr<TestEnv> m_env;
};

void TestAppServices::init()
{
    m_env = std::make_unique<TestEnv>();
    OvLifecycleObserver::resetForTests();
    BarUtils::resetForTests();
    OrientationUtils::orientation().set(Orientation::portrait);
}

void TestAppServices::cleanup()
{
    // The observers capture locals of the test by reference, so none of them may be called once
    // the test has returned.
    OvLifecycleObserver::resetForTests();
    m_env.reset();
}

void TestAppServices::lifecycleWalksTheStatesInOrder()
{
    QList<AppLifecycleState> seen;
    OvLifecycleObserver::observe([&](AppLifecycleState s) { seen << s; });
    // A jump from resumed to paused is reported as each state on the way: inactive, hidden, then
    // paused. The way back passes hidden and inactive before resumed.
    OvLifecycleObserver::notifyLifecycle(AppLifecycleState::paused);
    QCOMPARE(seen, (QList{AppLifecycleState::inactive, AppLifecycleState::hidden, AppLifecycleState::paused}));
    seen.clear();
    OvLifecycleObserver::notifyLifecycle(AppLifecycleState::resumed);
    QCOMPARE(seen, (QList{AppLifecycleState::hidden, AppLifecycleState::inactive, AppLifecycleState::resumed}));
    seen.clear();
    // Repeating the current state reports nothing.
    OvLifecycleObserver::notifyLifecycle(AppLifecycleState::resumed);
    QVERIFY(seen.isEmpty());
}

void TestAppServices::observerWithoutMetricsIgnoresResizes()
{
    int lifecycles = 0;
    int metrics = 0;
    OvLifecycleObserver::observe([&](AppLifecycleState) { ++lifecycles; });
    OvLifecycleObserver::observe([&](AppLifecycleState) { ++lifecycles; }, [&] { ++metrics; });
    OvLifecycleObserver::notifyMetricsChanged();
    // Only the second observer passed a metrics callback, so one call is expected, and a resize
    // must not reach the lifecycle callbacks.
    QCOMPARE(metrics, 1);
    QCOMPARE(lifecycles, 0);
}

void TestAppServices::keyboardShowsFromAnInsetOfFifty_data()
{
    QTest::addColumn<qreal>("inset");
    QTest::addColumn<bool>("shown");
    QTest::newRow("none") << 0.0 << false;
    QTest::newRow("49 is a bar, not a keyboard") << 49.0 << false;
    QTest::newRow("50") << 50.0 << true;
    QTest::newRow("full keyboard") << 300.0 << true;
}

void TestAppServices::keyboardShowsFromAnInsetOfFifty()
{
    QFETCH(qreal, inset);
    QFETCH(bool, shown);
    KeyboardUtils::applyMetrics(0, inset);
    QCOMPARE(KeyboardUtils::isShow(), shown);
    QCOMPARE(KeyboardUtils::height().value(), inset);
    // The inset is static, so it goes back to 0 for whatever runs next.
    KeyboardUtils::applyMetrics(0, 0);
}

void TestAppServices::orientationModeKnowsThreeTexts_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<AllowedOrientations>("allowed");
    QTest::newRow("portrait") << "portrait" << AllowedOrientations::portraitUp;
    QTest::newRow("landscape") << "landscape" << AllowedOrientations::landscapeBoth;
    QTest::newRow("system") << "system" << AllowedOrientations::any;
    QTest::newRow("unknown keeps the last") << "sideways" << AllowedOrientations::landscapeBoth;
}

void TestAppServices::orientationModeKnowsThreeTexts()
{
    QFETCH(QString, mode);
    QFETCH(AllowedOrientations, allowed);
    // Starts each row from landscape, so the unknown text "sideways" has a known earlier mode to
    // keep, while portrait and system must really change it.
    OrientationUtils::applyOrientationMode(QStringLiteral("landscape"));
    await(SettingUtils::orientationMode().setValue(mode));
    OrientationUtils::setOrientationMode();
    QCOMPARE(OrientationUtils::allowed(), allowed);
}

void TestAppServices::navBarHeightFollowsTheOrientation()
{
    await(BarUtils::navBarHeightSetting().setValue(30));
    // With false, the later 8 does not lower the 12; the 20 noted with true does not count towards
    // the portrait height. The small height is 0.7 of it, 8.4.
    BarUtils::notePadding(12, false);
    BarUtils::notePadding(8, false);
    BarUtils::notePadding(20, true);
    QCOMPARE(BarUtils::getNavBarHeight(), 12.0);
    QCOMPARE(BarUtils::getNavBarHeightSmall(), 12.0 * 0.7);
    // Wider than high (1050 by 720) means landscape, where the height comes from the stored
    // setting, 30; 400 by 720 turns back to portrait.
    OrientationUtils::updateFromSize(QSizeF(1050, 720));
    QCOMPARE(OrientationUtils::orientation().value(), Orientation::landscape);
    QCOMPARE(BarUtils::getNavBarHeight(), 30.0);
    OrientationUtils::updateFromSize(QSizeF(400, 720));
    QCOMPARE(OrientationUtils::orientation().value(), Orientation::portrait);
}

QTEST_GUILESS_MAIN(TestAppServices)
#include "test_app_services.moc"

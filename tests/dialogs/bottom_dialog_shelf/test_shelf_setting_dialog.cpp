/*
 * Tests the shelf settings sheet: its rows, its switches, and what they write to the preferences.
 * open() shows the sheet and keeps it in m_dialog, which the tests then use to find a switch by
 * the title of its row. Taps go through real mouse events, and the results are read from three
 * places: the switch, the setting, and the stored key. Telling a stored value from a default
 * matters here, since the switches start out on with nothing stored.
 */
#include "test_shelf_setting_dialog.h"

#include <QAbstractAnimation>
#include <QDir>
#include <QTest>

#include "core/setting/setting_utils.h"
#include "core/setting/sp_utils.h"
#include "dialogs/bottom_dialog/shelf_setting_dialog.h"
#include "support/recording_ui_bridge.h"
#include "support/test_env.h"
#include "support/test_window.h"
#include "widgets/kit_test_utils.h"
#include "widgets/ov_dialog/ov_dialog_cancel.h"
#include "widgets/ov_dialog/ov_dialog_title.h"
#include "widgets/ov_item/ov_item.h"
#include "widgets/ov_navigator/ov_navigator.h"
#include "widgets/ov_switch/ov_switch.h"
#include "widgets/ov_theme/ov_theme_utils.h"

namespace {

// These must match the row titles exactly, as they are the keys for switchOf().
const QString shadowRow = QStringLiteral("显示封面阴影");
const QString flagRow = QStringLiteral("显示作品标签");
const QString followRow = QStringLiteral("标签跟随主题");

// Clicks the middle of the widget, on the innermost widget there (views hold their content as children).
void tap(QWidget *widget)
{
    QVERIFY(widget);
    const QPoint centre = widget->rect().center();
    // childAt() gives null when no child covers the point; the widget then takes the click itself.
    QWidget *inner = widget->childAt(centre);
    QWidget *target = inner ? inner : widget;
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(widget, centre));
}

// Whether the preference file holds the key at all (a missing key reads as the default given).
bool isStored(const QString &key)
{
    // Reads the key with opposite defaults. If it is missing, the reads give true and false and
    // differ; if false is stored, both give false and agree.
    return SpUtils::getBool(key, true) == SpUtils::getBool(key, false);
}

} // namespace

TestShelfSettingDialog::TestShelfSettingDialog() = default;
TestShelfSettingDialog::~TestShelfSettingDialog() = default;

// Each run starts with its own environment, so the settings are back at their defaults when the
// sheet opens.
void TestShelfSettingDialog::init()
{
    KitTest::useFixedFont();
    m_env = std::make_unique<TestEnv>();
    m_ui = std::make_unique<UiRecorder>();
    m_window = std::make_unique<TestWindow>(QSize(420, 420));
    m_window->navigator()->pushPage(new QWidget);
    TestWindow::settle();
}

void TestShelfSettingDialog::cleanup()
{
    m_window.reset();
    // Lets the window's pending events run before the recorder and the environment go.
    TestWindow::settle();
    m_ui.reset();
    m_env.reset();
}

// Shows the sheet, skips its opening animation and builds its content, so that switchOf() can find
// the rows afterwards. Gives null when no sheet came up, hence the QVERIFY(open()) in the tests.
ShelfSettingDialog *TestShelfSettingDialog::open()
{
    ShelfSettingDialog::show();
    for (QAbstractAnimation *rise : m_window->window()->findChildren<QAbstractAnimation *>())
        rise->setCurrentTime(rise->totalDuration());
    TestWindow::settle();
    m_dialog = m_window->window()->findChild<ShelfSettingDialog *>();
    if (m_dialog)
        m_dialog->ensureBuilt();
    return m_dialog;
}

// "cards" is no known mode; the shadow switch must then behave as it does for the grid.
void TestShelfSettingDialog::shadowSwitchIsRefusedInClassicMode_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("refused");
    QTest::newRow("grid") << QStringLiteral("grid") << false;
    QTest::newRow("list") << QStringLiteral("list") << false;
    QTest::newRow("classics") << QStringLiteral("classics") << true;
    QTest::newRow("unknown text shows the grid") << QStringLiteral("cards") << false;
}

void TestShelfSettingDialog::shadowSwitchIsRefusedInClassicMode()
{
    QFETCH(QString, mode);
    QFETCH(bool, refused);
    // Set and awaited before opening, so the sheet starts in the mode under test.
    await(SettingUtils::shelfMode().setValue(mode));
    QVERIFY(open());
    QVERIFY(m_dialog->switchOf(shadowRow)->value());

    // Taps twice to see that the refusal repeats and the switch stays on. With refused false the
    // loop does not run at all.
    for (int attempt = 0; attempt < 2 && refused; ++attempt) {
        tap(m_dialog->switchOf(shadowRow));
        TestWindow::settle();
        QVERIFY(m_dialog->switchOf(shadowRow)->value());
    }
    if (refused) {
        // Two copies of the toast, one for each tap.
        QCOMPARE(m_ui->log(), QStringList(2, QStringLiteral("toast:经典模式下不支持显示阴影")));
        QVERIFY(SettingUtils::isShowShadow().getValue());
        // The value alone would not show a stray write of true, since true is also the default;
        // the key must not be there.
        QVERIFY(!isStored(SettingUtils::isShowShadow().key()));
        return;
    }
    tap(m_dialog->switchOf(shadowRow));
    QTRY_VERIFY(!SettingUtils::isShowShadow().getValue());
    QVERIFY(isStored(SettingUtils::isShowShadow().key()));
    // Read with true as the default, so false can only come from the store.
    QVERIFY(!SpUtils::getBool(SettingUtils::isShowShadow().key(), true));
    // The sheet redraws with the stored value.
    QTRY_VERIFY(m_dialog->switchOf(shadowRow) && !m_dialog->switchOf(shadowRow)->value());
    QVERIFY(m_ui->log().isEmpty());
}

void TestShelfSettingDialog::ribbonSwitchesAlwaysStore()
{
    // In the classic mode too, where only the shadow is refused.
    await(SettingUtils::shelfMode().setValue(QStringLiteral("classics")));
    QVERIFY(open());
    for (const QString &row : {flagRow, followRow}) {
        // Bound by reference, so the checks below read the live setting that the row belongs to.
        BoolSetting &setting = row == flagRow ? SettingUtils::isShowFlag() : SettingUtils::isFlagFollowTheme();
        QVERIFY(m_dialog->switchOf(row)->value());
        tap(m_dialog->switchOf(row));
        QTRY_VERIFY(!setting.getValue());
        // Here and after the second tap the default is the opposite of the expected value, so a
        // missing key fails the check.
        QVERIFY(!SpUtils::getBool(setting.key(), true));
        // Looks the switch up afresh on each try and allows for null, as the sheet redraws after a
        // change.
        QTRY_VERIFY(m_dialog->switchOf(row) && !m_dialog->switchOf(row)->value());
        tap(m_dialog->switchOf(row));
        QTRY_VERIFY(setting.getValue());
        QVERIFY(SpUtils::getBool(setting.key(), false));
    }
    QVERIFY(m_ui->log().isEmpty());
    // Neither ribbon switch may touch the key of the shadow.
    QVERIFY(!isStored(SettingUtils::isShowShadow().key()));
}

void TestShelfSettingDialog::rowsInOrderAndCancelCloses()
{
    QVERIFY(open());
    auto *title = m_dialog->findChild<OvDialogTitle *>();
    QVERIFY(title);
    QCOMPARE(title->title(), QStringLiteral("书架设置"));
    QStringList rows;
    // Starts below zero so that a first row at y = 0 passes. After that each row must lie lower
    // than the one before, which ties the order of the titles to the order on screen.
    int lastY = -1;
    for (OvItem *item : m_dialog->findChildren<OvItem *>()) {
        const int y = item->mapTo(m_dialog, QPoint()).y();
        QVERIFY(y > lastY);
        lastY = y;
        rows << item->title();
    }
    QCOMPARE(rows, (QStringList{shadowRow, flagRow, followRow}));
    // The row itself takes no tap: only the switch changes the value.
    OvItem *shadowItem = m_dialog->findChildren<OvItem *>().first();
    // Clicks 20 pixels from the left edge, on the row rather than on its switch.
    QTest::mouseClick(shadowItem, Qt::LeftButton, {}, QPoint(20, shadowItem->height() / 2));
    TestWindow::settle();
    QVERIFY(!isStored(SettingUtils::isShowShadow().key()));

    tap(m_dialog->findChild<OvDialogCancel *>());
    TestWindow::settle();
    // The QPointer clears itself when the sheet is deleted, so this checks for destruction and not
    // just for hiding.
    QTRY_VERIFY(!m_dialog);
    QCOMPARE(m_window->navigator()->routes().size(), 1);
}

void TestShelfSettingDialog::looksRight_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

// Saves a picture in each theme for viewing; the picture is not compared with anything. The checks
// cover the switch states alone.
void TestShelfSettingDialog::looksRight()
{
    QFETCH(bool, dark);
    // One switch is turned off beforehand so that the picture shows both states.
    await(SettingUtils::isShowFlag().setValue(false));
    await(SettingUtils::themeMode().setValue(dark ? ThemeMode::Dark : ThemeMode::Light));
    QVERIFY(open());
    const QString out = TestEnv::outputDir(QStringLiteral("bottom_dialog_shelf"));
    m_window->window()->grab().save(
        QDir(out).filePath(dark ? QStringLiteral("shelf_setting_dark.png") : QStringLiteral("shelf_setting.png")));
    QVERIFY(!m_dialog->switchOf(flagRow)->value());
    QVERIFY(m_dialog->switchOf(followRow)->value());
    await(SettingUtils::themeMode().setValue(ThemeMode::Light));
}

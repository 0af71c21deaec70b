/*
 * Drives the desktop window's discovery page, settings page and appearance dialog with clicks and
 * checks what follows in the widgets, the stored settings and the requests counted by the test
 * server. A test gets a fresh fixture from init(), starts the main window, through openPage() when
 * it needs a certain page, and then finds widgets by object name. Setting writes are awaited
 * before the next step, while reactions of the interface are polled with the QTRY macros. The
 * tests share the application's settings, so the ones they change are put back at the end.
 */
#include "test_setting_pages.h"
#include "pages/lock_page/lock_utils.h"

#include <QCheckBox>
#include <QFile>
#include <QTest>

#include "core/config/app_utils.h"
#include "core/http/urls.h"
#include "core/setting/sp_utils.h"
#include "desktop/find_page_desktop.h"
#include "desktop/name_page_desktop.h"
#include "desktop/setting_page_desktop.h"
#include "desktop/theme_page_desktop.h"
#include "desktop_fixture.h"
#include "pages/stat_page/stat_page.h"
#include "support/app_server.h"
#include "widgets/ov_container/ov_container.h"
#include "widgets/ov_text/ov_text.h"

namespace {

// Returns a list, not one mode, so that two boxes checked at once would show up. A box that is not
// found counts as unchecked, so the list is also empty while the dialog is absent.
QStringList checkedModes(const DesktopFixture &f)
{
    QStringList modes;
    for (const QString &mode : {QStringLiteral("跟随系统"), QStringLiteral("浅色"), QStringLiteral("深色")}) {
        auto *box = f.find<QCheckBox>(QStringLiteral("themeMode_") + mode);
        if (box && box->isChecked())
            modes << mode;
    }
    return modes;
}

// The radio with that label in the settings page as drawn now.
QWidget *radio(const DesktopFixture &f, const QString &label)
{
    const QList<OvContainer *> boxes = f.window->navigator()->findChildren<OvContainer *>(label);
    for (OvContainer *box : boxes) {
        // Other containers may carry the same label. Reading a property that was never set gives
        // an invalid QVariant, so this test keeps only visible containers that know a selected
        // state. Callers look the radio up anew each time instead of holding the pointer across a
        // redraw.
        if (box->isVisible() && box->property("selected").isValid())
            return box;
    }
    return nullptr;
}

} // namespace

// QtTest runs this before every test function, so no window or server state carries over from the
// one before.
void TestSettingPages::init()
{
    m_f = std::make_unique<DesktopFixture>();
}

void TestSettingPages::cleanup()
{
    // The mode is reset while the fixture still exists. QtTest calls cleanup() after a failed
    // check too, so a test that stops halfway in dark mode does not leave it set.
    await(SettingUtils::themeMode().setValue(ThemeMode::System));
    m_f.reset();
}

// Takes a page value of MainPageLogic and returns null if the main window did not start. Callers
// wrap the call in QVERIFY so that the test stops there.
MainPageDesktop *TestSettingPages::openPage(int page)
{
    MainPageDesktop *main = m_f->startMain();
    if (main)
        await(main->logic()->jumpToPage(page));
    TestWindow::settle();
    return main;
}

void TestSettingPages::discoveryCardsOpenTheirTools()
{
    QVERIFY(openPage(MainPageLogic::FindPage));
    QTRY_VERIFY(m_f->find(QStringLiteral("findPageDesktop")));
    m_f->shot(QStringLiteral("find_page.png"));
    clickCentre(m_f->find(QStringLiteral("使用帮助")));
    // The whole list is compared, so a click that opened a second address would fail as well.
    QCOMPARE(m_f->opened, QList<QUrl>({QUrl(Urls::website().toString() + QStringLiteral("/#/helper/android"))}));
    clickCentre(m_f->find(QStringLiteral("字数统计")));
    QTRY_VERIFY(m_f->window->navigator()->findChild<StatPage *>());
    // The tool was opened as a route above the page. It is removed so that the next click reaches
    // the card beneath.
    m_f->window->navigator()->removeRoute(m_f->window->navigator()->topRoute());
    TestWindow::settle();
    clickCentre(m_f->find(QStringLiteral("起名助手")));
    QTRY_VERIFY(m_f->window->navigator()->findChild<NamePageDesktop *>());
    m_f->window->navigator()->removeRoute(m_f->window->navigator()->topRoute());
    TestWindow::settle();
    QCOMPARE(m_f->find(QStringLiteral("使用帮助"))->height(), FindPageDesktop::cardHeight);
}

void TestSettingPages::lockRadiosFollowTheSetting()
{
    QVERIFY(openPage(MainPageLogic::SettingPage));
    QTRY_VERIFY(radio(*m_f, QStringLiteral("关闭")));
    m_f->shot(QStringLiteral("setting_page.png"));
    QVERIFY(radio(*m_f, QStringLiteral("关闭"))->property("selected").toBool());
    QVERIFY(!radio(*m_f, QStringLiteral("开启"))->property("selected").toBool());
    // Off: "关闭" does nothing; "开启" opens the dialog that sets a code.
    clickCentre(radio(*m_f, QStringLiteral("关闭")));
    TestWindow::settle();
    // One route is the main page alone; a dialog would make it two. The settle before it matters,
    // because a count taken right after the click could pass before a dialog had time to appear.
    QCOMPARE(m_f->window->navigator()->routes().size(), 1);
    clickCentre(radio(*m_f, QStringLiteral("开启")));
    QTRY_VERIFY(m_f->find(QStringLiteral("lockOpenPage")));
    // Leaves the dialog without entering a code, so the lock is still off for the next step.
    m_f->window->navigator()->removeRoute(m_f->window->navigator()->topRoute());
    TestWindow::settle();

    // A code set elsewhere turns the radios at once; now "开启" does nothing and "关闭" asks for the code.
    await(SettingUtils::lockPassword().setValue(LockUtils::makeVerifier(QStringLiteral("1234"))));
    // The null check comes first because the radio can be missing for a moment while the page is
    // redrawn.
    QTRY_VERIFY(
        radio(*m_f, QStringLiteral("开启")) && radio(*m_f, QStringLiteral("开启"))->property("selected").toBool());
    clickCentre(radio(*m_f, QStringLiteral("开启")));
    TestWindow::settle();
    QCOMPARE(m_f->window->navigator()->routes().size(), 1);
    clickCentre(radio(*m_f, QStringLiteral("关闭")));
    QTRY_VERIFY(m_f->find(QStringLiteral("lockClosePage")));
    // Empties the code stored above, since cleanup() resets only the theme mode.
    await(SettingUtils::lockPassword().setValue(QString()));
}

void TestSettingPages::versionRowChecksForUpdates()
{
    QVERIFY(openPage(MainPageLogic::SettingPage));
    QTRY_VERIFY(m_f->find(QStringLiteral("settingVersion")));
    QCOMPARE(m_f->find<OvText>(QStringLiteral("settingVersion"))->text(),
        QStringLiteral("墨舟 for Linux v") + AppUtils::appVersion());
    // One check has been sent before anything is clicked. The counts below therefore go to 2 and
    // 3, one more for each click.
    QTRY_COMPARE(m_f->server->http().countTo(AppServer::path(QStringLiteral("update/check"))), 1);
    // Looks the text up on each call, so no pointer is kept while the row changes.
    const auto updateText = [this] { return m_f->find<OvText>(QStringLiteral("settingUpdate")); };
    QCOMPARE(updateText()->text(), QStringLiteral("检查更新"));
    QCOMPARE(updateText()->currentTextColor(), OvThemeUtils::appTheme().value().theme);

    // A newer version: a check says so, and the row turns to "立即升级".
    m_f->server->app().publishRelease(QStringLiteral("9.9.9"), QByteArray("new build"), m_f->server->http());
    clickCentre(updateText());
    QTRY_COMPARE(m_f->server->http().countTo(AppServer::path(QStringLiteral("update/check"))), 2);
    QTRY_COMPARE(updateText()->text(), QStringLiteral("立即升级"));
    // updateColor is a plain number. fromRgba() keeps its alpha part, which the QColor constructor
    // for such a number would replace with full opacity.
    QCOMPARE(updateText()->currentTextColor(), QColor::fromRgba(SettingPageDesktop::updateColor));
    m_f->shot(QStringLiteral("setting_page_update.png"));
    // The update dialog of that check is not this page's; close it.
    while (m_f->window->navigator()->routes().size() > 1) {
        // Routes are taken off from the top until only the main page is left, so the next click
        // meets the settings row again.
        m_f->window->navigator()->removeRoute(m_f->window->navigator()->topRoute());
        TestWindow::settle();
    }

    // A check that finds nothing newer turns it back.
    m_f->server->app().release = QJsonObject();
    clickCentre(updateText());
    QTRY_COMPARE(m_f->server->http().countTo(AppServer::path(QStringLiteral("update/check"))), 3);
    QTRY_COMPARE(updateText()->text(), QStringLiteral("检查更新"));
}

void TestSettingPages::policyAndAboutRowsOpenTheWebsite()
{
    QVERIFY(openPage(MainPageLogic::SettingPage));
    QTRY_VERIFY(m_f->find(QStringLiteral("settingPrivacy")));
    const QString site = Urls::website().toString();
    QCOMPARE(m_f->find<OvText>(QStringLiteral("settingWebsite"))->text(), QStringLiteral("墨舟官网：") + site);
    clickCentre(m_f->find(QStringLiteral("settingVersionNotes")));
    clickCentre(m_f->find(QStringLiteral("settingPrivacy")));
    clickCentre(m_f->find(QStringLiteral("settingUserAgreement")));
    clickCentre(m_f->find(QStringLiteral("settingWebsite")));
    // Order counts here: the list must match the four clicks one by one. The privacy row leads to
    // agreement.html and the user agreement row to agreementUser.html.
    QCOMPARE(m_f->opened,
        QList<QUrl>({QUrl(site + QStringLiteral("/#/version/pc")), QUrl(site + QStringLiteral("/page/agreement.html")),
            QUrl(site + QStringLiteral("/page/agreementUser.html")), QUrl(site)}));
}

void TestSettingPages::modeBoxesShowTheStoredMode()
{
    QVERIFY(m_f->startMain());
    clickCentre(m_f->find(QStringLiteral("mainAction_外观")));
    QTRY_VERIFY(m_f->find<QCheckBox>(QStringLiteral("themeMode_深色")));
    // No mode has been chosen yet, so the dialog must start with the box for following the system.
    QCOMPARE(checkedModes(*m_f), QStringList({QStringLiteral("跟随系统")}));
    m_f->shot(QStringLiteral("theme_dialog_light.png"));

    m_f->find<QCheckBox>(QStringLiteral("themeMode_深色"))->click();
    QTRY_VERIFY(OvThemeUtils::isDarkMode());
    // The stored text is checked besides the screen, so a change that was only shown would fail.
    QCOMPARE(SpUtils::getString(ThemeModeSetting::key(), QString()), QStringLiteral("dark"));
    QTRY_COMPARE(checkedModes(*m_f), QStringList({QStringLiteral("深色")}));
    m_f->shot(QStringLiteral("theme_dialog_dark.png"));
    // Unchecking the checked box keeps its mode.
    m_f->find<QCheckBox>(QStringLiteral("themeMode_深色"))->click();
    // A checkbox clears itself when clicked, so the dialog has to check it again. Settling first
    // lets both steps finish before the boxes are read.
    TestWindow::settle();
    QTRY_COMPARE(checkedModes(*m_f), QStringList({QStringLiteral("深色")}));
    QVERIFY(OvThemeUtils::isDarkMode());

    m_f->find<QCheckBox>(QStringLiteral("themeMode_浅色"))->click();
    QTRY_VERIFY(!OvThemeUtils::isDarkMode());
    QTRY_COMPARE(checkedModes(*m_f), QStringList({QStringLiteral("浅色")}));
}

void TestSettingPages::unsavableModeChangeIsShownAndKept()
{
    QVERIFY(m_f->startMain());
    clickCentre(m_f->find(QStringLiteral("mainAction_外观")));
    QTRY_VERIFY(m_f->find<QCheckBox>(QStringLiteral("themeMode_深色")));
    // A preference file that cannot be written: a folder beneath a regular file. The change is kept in memory
    // until it can be written, so the screen shows it.
    const QString good = SpUtils::filePath();
    const QString blocker = m_f->server->env().root() + QStringLiteral("/blocker");
    {
        // Opening for writing creates the file, and the inner scope closes it. Nothing can be
        // created beneath a regular file, whatever rights the user running the test has.
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    SpUtils::init(blocker + QStringLiteral("/preferences.json"));
    m_f->find<QCheckBox>(QStringLiteral("themeMode_深色"))->click();
    TestWindow::settle();
    QTRY_COMPARE(checkedModes(*m_f), QStringList({QStringLiteral("深色")}));
    QVERIFY(OvThemeUtils::isDarkMode());
    QVERIFY(SpUtils::hasUnsavedChanges());
    // The writable path has to come back before the mode is reset. Otherwise this write, and the
    // one in cleanup(), would meet the blocked path again.
    SpUtils::init(good);
    await(SettingUtils::themeMode().setValue(ThemeMode::System));
}

void TestSettingPages::presetsApplyAtOnce()
{
    QVERIFY(m_f->startMain());
    clickCentre(m_f->find(QStringLiteral("mainAction_外观")));
    QTRY_VERIFY(m_f->find(QStringLiteral("themePresetGrid")));
    const QList<OvLightTheme> &presets = OvThemeUtils::themes();
    QCOMPARE(presets.size(), 32);
    // The preset's name is the failure message, so a missing tile is named in the log.
    for (const OvLightTheme &preset : presets)
        QVERIFY2(m_f->find(QStringLiteral("themePreset_") + preset.name), qPrintable(preset.name));

    // In light mode a preset leaves the mode.
    await(SettingUtils::themeMode().setValue(ThemeMode::Light));
    // Presets 5 and 9 are two different tiles, so the second click below has to change the theme
    // again.
    clickCentre(m_f->find(QStringLiteral("themePreset_") + presets.at(5).name));
    QTRY_COMPARE(OvThemeUtils::appTheme().value().name, presets.at(5).name);
    QCOMPARE(SettingUtils::themeMode().getValue(), ThemeMode::Light);
    QTRY_VERIFY(m_f->find(QStringLiteral("themePresetGrid")));
    m_f->shot(QStringLiteral("theme_dialog_preset.png"));

    // While dark shows, a preset switches to light so that it shows.
    await(SettingUtils::themeMode().setValue(ThemeMode::Dark));
    // The tile is waited for after the mode change, since the dialog may be redrawn for it.
    QTRY_VERIFY(m_f->find(QStringLiteral("themePreset_") + presets.at(9).name));
    clickCentre(m_f->find(QStringLiteral("themePreset_") + presets.at(9).name));
    QTRY_COMPARE(SettingUtils::themeMode().getValue(), ThemeMode::Light);
    QTRY_COMPARE(OvThemeUtils::appTheme().value().name, presets.at(9).name);
    QCOMPARE(SpUtils::getString(QStringLiteral("appTheme"), QString()), presets.at(9).name);
    // Puts the first preset back; cleanup() does not touch the preset.
    await(OvThemeUtils::setLightTheme(presets.first().name));
}

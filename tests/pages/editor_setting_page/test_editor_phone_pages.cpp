/*
 * Tests the editor setting page in a 420 by 760 window: which card is marked on opening, the
 * choice lists, the switches and the look in both themes. Each case starts the page, finds its
 * widgets by object name and taps them, then compares the stored value with what the page shows.
 * Rows and switches are named after their setting's key, and a row's list and options add a suffix
 * to it, so one key leads to all of them. Page changes may come later, which is why most lookups
 * poll.
 */
#include "test_editor_phone_pages.h"

#include <QAbstractAnimation>
#include <QApplication>
#include <QPointer>
#include <QTest>

#include "core/setting/setting_utils.h"
#include "core/setting/sp_utils.h"
#include "pages/editor_setting_page/editor_setting_page.h"
#include "support/recording_ui_bridge.h"
#include "support/test_env.h"
#include "support/test_window.h"
#include "widgets/kit_test_utils.h"
#include "widgets/ov_dialog/ov_dialog_title.h"
#include "widgets/ov_item/ov_item.h"
#include "widgets/ov_navigator/ov_navigator.h"
#include "widgets/ov_popup/popup_utils.h"
#include "widgets/ov_switch/ov_switch.h"
#include "widgets/ov_text/ov_text.h"
#include "widgets/ov_theme/ov_theme_utils.h"
#include "widgets/ov_title_bar/ov_title_bar.h"

namespace {

// Clicks the widget in its middle, on the innermost child there, as a real click does.
void tap(QWidget *widget)
{
    QVERIFY(widget);
    const QPoint middle = widget->rect().center();
    // childAt() gives null when no child covers the middle, and the widget then takes the click
    // itself. The point has to be mapped, since the click expects coordinates of the target and
    // not of the widget.
    QWidget *target = widget->childAt(middle);
    target = target ? target : widget;
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(widget, middle));
}

void finishAnimations(QWidget *window)
{
    for (QAbstractAnimation *a : window->findChildren<QAbstractAnimation *>())
        a->setCurrentTime(a->totalDuration());
    TestWindow::settle();
}

// The texts shown inside the widget, in child order.
QStringList textsIn(const QWidget *widget)
{
    QStringList texts;
    for (const OvText *t : widget->findChildren<OvText *>())
        texts << t->text();
    return texts;
}

// Compares the whole text and returns the first match, or null. Callers wait for a result before
// they use it, because the page may still be building.
OvText *textNamed(const QWidget *widget, const QString &text)
{
    for (OvText *t : widget->findChildren<OvText *>()) {
        if (t->text() == text)
            return t;
    }
    return nullptr;
}

} // namespace

TestEditorPhonePages::TestEditorPhonePages() = default;
TestEditorPhonePages::~TestEditorPhonePages() = default;

void TestEditorPhonePages::init()
{
    KitTest::useFixedFont();
    m_env = std::make_unique<TestEnv>();
    m_ui = std::make_unique<UiRecorder>();
    m_window = std::make_unique<TestWindow>(QSize(420, 760));
}

void TestEditorPhonePages::cleanup()
{
    // The order matters: the popup goes while its window still exists, then the window, and
    // pending events run while the recorder and the environment are still there for them. Those
    // two are released last, in reverse order of init().
    PopupUtils::dismiss();
    m_window.reset();
    TestWindow::settle();
    m_ui.reset();
    m_env.reset();
}

template <typename T> T *TestEditorPhonePages::find(const QString &name) const
{
    return m_window->window()->findChild<T *>(name);
}

// The type is an int so that -1 can stand for "no type given", in which case neither card may be
// marked.
void TestEditorPhonePages::settingPageMarksTheCardOfItsType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("composeMarked");
    QTest::addColumn<bool>("otherMarked");

    QTest::newRow("from 排版设置") << int(EditorSettingType::Compose) << true << false;
    QTest::newRow("from 更多设置 (none)") << -1 << false << false;
    QTest::newRow("other") << int(EditorSettingType::Other) << false << true;
}

void TestEditorPhonePages::settingPageMarksTheCardOfItsType()
{
    QFETCH(int, type);
    QFETCH(bool, composeMarked);
    QFETCH(bool, otherMarked);

    // -1 becomes an empty optional; other numbers are cast back to the enum they came from in the
    // table.
    const std::optional<EditorSettingType> given
        = type < 0 ? std::nullopt : std::optional<EditorSettingType>(EditorSettingType(type));
    QPointer<OvRoute> route = EditorSettingPage::start(given);
    QVERIFY(route);
    QTRY_VERIFY(find(QStringLiteral("editorSettingOther")));
    QWidget *compose = find(QStringLiteral("editorSettingCompose"));
    QWidget *other = find(QStringLiteral("editorSettingOther"));
    const OvBaseTheme c = OvThemeUtils::getColors(compose);
    QTRY_VERIFY(textNamed(compose, QStringLiteral("排版设置")));
    QTRY_VERIFY(textNamed(other, QStringLiteral("其他")));
    // The mark is the colour of the card's title: danger when marked, text99 otherwise. Both
    // titles are checked, so marking the wrong card or both fails.
    QCOMPARE(textNamed(compose, QStringLiteral("排版设置"))->currentTextColor(), composeMarked ? c.danger : c.text99);
    QCOMPARE(textNamed(other, QStringLiteral("其他"))->currentTextColor(), otherMarked ? c.danger : c.text99);
    // A null name makes findChild() go by type alone, which yields the page's title bar.
    QCOMPARE(find<OvTitleBar>(QString())->title(), QStringLiteral("更多设置"));

    // The back button leaves the page.
    auto *page = find<EditorSettingPage>(QStringLiteral("editorSettingPage"));
    OvNavigator::back(page);
    TestWindow::settle();
    // The guarded pointer turns null once the route is destroyed, so this proves that the page was
    // really left and not just hidden.
    QTRY_VERIFY(!route);
}

// Each row gives the setting's key, the list's title, the label of the default, and another option
// as stored value and as label.
void TestEditorPhonePages::choiceListStoresAndShowsTheValue_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("freshLabel");
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("choiceLabel");

    QTest::newRow("indent") << "paragraphIndent"
                            << "段首缩进"
                            << "缩进2字符"
                            << "not"
                            << "不处理缩进";
    QTest::newRow("blank lines") << "paragraphLine"
                                 << "段间空行"
                                 << "空一行"
                                 << "zero"
                                 << "无空行";
}

void TestEditorPhonePages::choiceListStoresAndShowsTheValue()
{
    QFETCH(QString, key);
    QFETCH(QString, title);
    QFETCH(QString, freshLabel);
    QFETCH(QString, choice);
    QFETCH(QString, choiceLabel);

    EditorSettingPage::start(EditorSettingType::Compose);
    QTRY_VERIFY(find<OvItem>(key));
    QTRY_VERIFY(textsIn(find(key)).contains(freshLabel));
    tap(find(key));
    QTRY_VERIFY(find(key + QStringLiteral("List")));
    // The list must have reached its final place before the picture is taken and an option is
    // tapped.
    finishAnimations(m_window->window());
    QWidget *list = find(key + QStringLiteral("List"));
    QCOMPARE(list->findChild<OvDialogTitle *>()->title(), title);
    // A fresh installation ticks the default.
    const QString fresh = SettingUtils::paragraphIndent().key() == key ? SettingUtils::paragraphIndent().defValue()
                                                                       : SettingUtils::paragraphLine().defValue();
    // An option is named key, underscore, value: choosing "not" for the indent means tapping
    // "paragraphIndent_not".
    QTRY_VERIFY(find(key + QLatin1Char('_') + fresh));
    QVERIFY(find(key + QLatin1Char('_') + fresh)->property("checked").toBool());
    QVERIFY(!find(key + QLatin1Char('_') + choice)->property("checked").toBool());
    KitTest::grab(m_window->window(), QStringLiteral("editor_setting_page"), QStringLiteral("phone_choice_") + key);

    // One tap has to store the value, close the list and update the row's label; there is no
    // confirm step.
    tap(find(key + QLatin1Char('_') + choice));
    QTRY_VERIFY(!find(key + QStringLiteral("List")));
    QCOMPARE(SpUtils::getString(key, QString()), choice);
    QTRY_VERIFY(textsIn(find(key)).contains(choiceLabel));

    // Closing the list another way changes nothing.
    tap(find(key));
    QTRY_VERIFY(find(key + QStringLiteral("List")));
    finishAnimations(m_window->window());
    QTRY_VERIFY(find(key + QLatin1Char('_') + choice)->property("checked").toBool());
    // Leaving through the navigator picks nothing, so the earlier choice must survive.
    OvNavigator::back(find(key + QStringLiteral("List")));
    TestWindow::settle();
    QTRY_VERIFY(!find(key + QStringLiteral("List")));
    QCOMPARE(SpUtils::getString(key, QString()), choice);

    // A stored text outside the list shows no label.
    await(SpUtils::putString(key, QStringLiteral("three")));
    SettingUtils::reloadAll();
    QTRY_VERIFY(!textsIn(find(key)).contains(choiceLabel));
    QVERIFY(!textsIn(find(key)).contains(freshLabel));
}

void TestEditorPhonePages::switchesStoreAtOnce()
{
    EditorSettingPage::start();
    QTRY_VERIFY(find<OvSwitch>(SettingUtils::openMoveToBottom().key()));
    // Starting values: clearing extra spaces is on and moving to the bottom is off, so the two
    // taps below test both directions.
    QVERIFY(find<OvSwitch>(SettingUtils::isClearExtraSpace().key())->value());
    QVERIFY(!find<OvSwitch>(SettingUtils::openMoveToBottom().key())->value());

    tap(find(SettingUtils::isClearExtraSpace().key()));
    // The fallback is the opposite of the expected value, so a key that was never written fails
    // the check.
    QTRY_VERIFY(!SpUtils::getBool(SettingUtils::isClearExtraSpace().key(), true));
    QTRY_VERIFY(!find<OvSwitch>(SettingUtils::isClearExtraSpace().key())->value());
    tap(find(SettingUtils::openMoveToBottom().key()));
    QTRY_VERIFY(SpUtils::getBool(SettingUtils::openMoveToBottom().key(), false));
    QTRY_VERIFY(find<OvSwitch>(SettingUtils::openMoveToBottom().key())->value());
    // Changing the second switch must leave the first one as it was set.
    QVERIFY(!SettingUtils::isClearExtraSpace().getValue());
}

void TestEditorPhonePages::settingPageInLightAndDark()
{
    EditorSettingPage::start(EditorSettingType::Compose);
    QTRY_VERIFY(find(QStringLiteral("editorSettingOther")));
    TestWindow::settle();
    KitTest::grab(m_window->window(), QStringLiteral("editor_setting_page"), QStringLiteral("phone_setting_light"));
    await(SettingUtils::themeMode().setValue(ThemeMode::Dark));
    QTRY_VERIFY(OvThemeUtils::isDarkMode());
    TestWindow::settle();
    // The page is looked up again after the theme change, so the dark picture is taken only when
    // its last card is there.
    QTRY_VERIFY(find(QStringLiteral("editorSettingOther")));
    KitTest::grab(m_window->window(), QStringLiteral("editor_setting_page"), QStringLiteral("phone_setting_dark"));
    await(SettingUtils::themeMode().setValue(ThemeMode::Light));
}

/*
 * Drives the two dialogs that set and remove the four-digit lock code: text goes in as key clicks,
 * the title-bar menu confirms, and the toast and the stored lock state are checked. Each test
 * starts from a fresh environment and a window with one plain page, so a route count of 1 means
 * that the dialog has closed. Results that come through the event loop are awaited with the QTRY
 * macros.
 */
#include <memory>

#include <QTest>

#include "core/logic/logic_registry.h"
#include "core/setting/setting_utils.h"
#include "pages/lock_page/lock_code_dialogs.h"
#include "pages/lock_page/lock_utils.h"
#include "support/test_env.h"
#include "support/test_window.h"
#include "widgets/kit_test_utils.h"
#include "widgets/ov_navigator/ov_navigator.h"
#include "widgets/ov_text_field/ov_plain_text_edit.h"
#include "widgets/ov_text_field/ov_text_field.h"
#include "widgets/ov_theme/ov_theme_utils.h"
#include "widgets/ov_title_bar/ov_title_bar_text_menu.h"
#include "widgets/ov_toast/toast_utils.h"

#include <QLabel>

namespace {

// The order is that of the object tree, which the tests rely on: index 0 is the code, index 1 its
// repetition.
QList<OvTextField *> fieldsOf(QWidget *root)
{
    return root->findChildren<OvTextField *>(QStringLiteral("lockCodeField"));
}

void typeInto(OvTextField *field, const QString &text)
{
    field->edit()->setFocus();
    QTest::keyClicks(field->edit(), text);
}

QString toastText()
{
    // Without a toast the text is empty, so a QTRY_COMPARE goes on polling instead of meeting a
    // null pointer.
    QLabel *toast = ToastUtils::current();
    return toast ? toast->text() : QString();
}

} // namespace

class TestLockCodeDialogs final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { KitTest::useFixedFont(); }
    void init()
    {
        m_env = std::make_unique<TestEnv>();
        // Comes after the new environment, so that the value is read from there and not kept from
        // the test before.
        SettingUtils::lockPassword().reload();
        m_window = std::make_unique<TestWindow>(QSize(800, 700));
        m_window->navigator()->pushPage(new QWidget);
        TestWindow::settle();
    }
    void cleanup()
    {
        ToastUtils::clearToast();
        m_window.reset();
        TestWindow::settle();
        LogicRegistry::instance().clear();
        m_env.reset();
    }

    void setDialogRefusesThenSets();
    void removeDialogNeedsTheCode();
    void themeChangeKeepsTheTypedCode();

private:
    // A QVERIFY that fails here leaves this helper alone: the test is marked as failed, but its
    // caller runs on.
    void confirm()
    {
        auto *menu = m_window->window()->findChild<OvTitleBarTextMenu *>();
        QVERIFY(menu);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->rect().center());
    }
    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<TestWindow> m_window;
};

void TestLockCodeDialogs::setDialogRefusesThenSets()
{
    LockOpenPage::start();
    QTRY_COMPARE(fieldsOf(m_window->window()).size(), 2);
    const QList<OvTextField *> fields = fieldsOf(m_window->window());
    // Neither field takes a non-digit or a fifth character.
    typeInto(fields.at(0), QStringLiteral("1a2b3"));
    QCOMPARE(fields.at(0)->controller()->text(), QStringLiteral("123"));
    confirm();
    QTRY_COMPARE(toastText(), QStringLiteral("请输入4位数字密码"));
    // Only the 4 still fits: 123 and 45 give 1234.
    typeInto(fields.at(0), QStringLiteral("45"));
    QCOMPARE(fields.at(0)->controller()->text(), QStringLiteral("1234"));
    confirm();
    QTRY_COMPARE(toastText(), QStringLiteral("请再次输入密码"));
    typeInto(fields.at(1), QStringLiteral("1235"));
    confirm();
    QTRY_COMPARE(toastText(), QStringLiteral("两次输入的密码不一致"));
    QVERIFY(!LockUtils::isOpenLock());
    KitTest::grab(m_window->window(), QStringLiteral("lock_page"), QStringLiteral("lock_open_dialog"));

    // The field is full with 1235 and would refuse more digits, so it is emptied first.
    fields.at(1)->controller()->setText(QString());
    typeInto(fields.at(1), QStringLiteral("1234"));
    confirm();
    QTRY_COMPARE(toastText(), QStringLiteral("设置应用锁成功"));
    QTRY_COMPARE(m_window->navigator()->routes().size(), 1);
    QVERIFY(LockUtils::isOpenLock());
    // isOpenLock() tells that some code is set; matches() shows that it is this one.
    QVERIFY(await(LockUtils::matches(QStringLiteral("1234"))));
}

void TestLockCodeDialogs::removeDialogNeedsTheCode()
{
    bool set = false;
    // The error callback is empty, so only the flag shows whether the code was taken.
    await(LockUtils::openLock(
        QStringLiteral("2468"), QStringLiteral("2468"), [](const QString &) {}, [&set] { set = true; }));
    QVERIFY(set);
    LockClosePage::start();
    QTRY_COMPARE(fieldsOf(m_window->window()).size(), 1);
    OvTextField *field = fieldsOf(m_window->window()).first();
    confirm();
    QTRY_COMPARE(toastText(), QStringLiteral("请输入密码"));
    typeInto(field, QStringLiteral("2469"));
    confirm();
    QTRY_COMPARE(toastText(), QStringLiteral("密码错误"));
    QVERIFY(LockUtils::isOpenLock());
    KitTest::grab(m_window->window(), QStringLiteral("lock_page"), QStringLiteral("lock_close_dialog"));
    field->controller()->setText(QString());
    typeInto(field, QStringLiteral("2468"));
    confirm();
    QTRY_COMPARE(toastText(), QStringLiteral("关闭应用锁成功"));
    QTRY_COMPARE(m_window->navigator()->routes().size(), 1);
    QVERIFY(!LockUtils::isOpenLock());
}

// A change of theme builds the dialog anew over the same codes: the fresh fields show and take what was typed.
void TestLockCodeDialogs::themeChangeKeepsTheTypedCode()
{
    LockOpenPage::start();
    QTRY_COMPARE(fieldsOf(m_window->window()).size(), 2);
    // Turns null when the field is destroyed, which proves that the dialog was built anew and not
    // just recoloured.
    const QPointer<OvTextField> before = fieldsOf(m_window->window()).first();
    typeInto(before, QStringLiteral("12"));
    await(SettingUtils::themeMode().setValue(ThemeMode::Dark));
    QTRY_VERIFY(!before);
    TestWindow::settle();
    QCOMPARE(fieldsOf(m_window->window()).size(), 2);
    OvTextField *after = fieldsOf(m_window->window()).first();
    QCOMPARE(after->edit()->toPlainText(), QStringLiteral("12"));
    // Key clicks insert at the cursor; from the start of the text they would give 3412.
    after->edit()->moveCursor(QTextCursor::End);
    typeInto(after, QStringLiteral("34"));
    QCOMPARE(after->controller()->text(), QStringLiteral("1234"));
    QCOMPARE(after->edit()->toPlainText(), QStringLiteral("1234"));
    KitTest::grab(m_window->window(), QStringLiteral("lock_page"), QStringLiteral("lock_open_dialog_dark"));
    // The whole dialog takes the dark colours: the bar from its top edge, the page below the card.
    auto *page = m_window->window()->findChild<LockOpenPage *>();
    QVERIFY(page);
    const QImage shot = page->grab().toImage();
    // Read after the change of mode, so these are the dark colours.
    const OvBaseTheme dark = OvThemeUtils::appTheme().value();
    QCOMPARE(QColor(shot.pixel(shot.width() / 2, 2)), dark.titleBarBg);
    QCOMPARE(QColor(shot.pixel(shot.width() / 2, shot.height() - 20)), dark.pageF7);
}

QTEST_MAIN(TestLockCodeDialogs)
#include "test_lock_code_dialogs.moc"

#include "test_host_input_method.h"

#include <QTest>

#include "core/helper/article_helper.h"
#include "core/helper/book_helper.h"
#include "core/setting/setting_utils.h"
#include "desktop/editor_page_desktop.h"
#include "host_run.h"
#include "main_window.h"
#include "pages/book_page/book_logic.h"
#include "pages/book_page/find_bar_logic.h"
#include "pages/book_page/tag_logic.h"
#include "widgets/ov_text_field/ov_plain_text_edit.h"
#include "widgets/ov_text_field/ov_text_editing_controller.h"
#include "widgets/ov_text_field/ov_text_field.h"
#include "x_input.h"

namespace {

QPoint centreOf(const QWidget *widget)
{
    return widget->mapToGlobal(widget->rect().center());
}

bool composing(const OvTextField *field)
{
    return field->controller()->isComposing();
}

} // namespace

void TestHostInputMethod::init()
{
    m_fixture = std::make_unique<ServerFixture>();
}

void TestHostInputMethod::cleanup()
{
    m_fixture.reset();
}

void TestHostInputMethod::editingShortcutsWorkUnderTheInputMethod()
{
    QCOMPARE(qgetenv("QT_IM_MODULE"), QByteArray("fcitx"));
    await(SettingUtils::isAgreeAgreement().setValue(true));
    HostRun run;
    QTRY_COMPARE(run.routes(), QStringList({"mainPageDesktop"}));
    const std::optional<HostRun::StoredBook> library = HostRun::storeBook(QStringLiteral("第一章"));
    QVERIFY(library);
    const std::optional<Article> chapter = library->chapter;
    QVERIFY(run.openEditor(library->book));
    auto *page = qobject_cast<EditorPageDesktop *>(run.findInRoutes(QStringLiteral("editorPageDesktop")));
    QVERIFY(page && page->bookLogic());
    BookLogic *logic = page->bookLogic();
    logic->openTabPage(*chapter, false);
    QTRY_VERIFY(logic->curTagLogic().value());
    OvTextEditingController *text = logic->curTagLogic().value()->textController();
    FindBarLogic *find = logic->findBarLogic();
    OvTextField *body = nullptr;
    QTRY_VERIFY((body = page->findChild<OvTextField *>(QStringLiteral("ovEditorText"))) && body->isVisible());
    QTRY_VERIFY(run.window()->windowHandle() && run.window()->windowHandle()->isExposed());
    QVERIFY(XInput::activate(run.window()));
    QTRY_VERIFY(run.window()->isActiveWindow());

    const auto focusBody = [&] {
        return XInput::moveTo(centreOf(body->edit()->viewport())) && XInput::xdotool({QStringLiteral("click"), "1"});
    };
    QVERIFY(focusBody());
    QTRY_VERIFY(body->edit()->hasFocus());
    // The method is there, switched off: it hands every key on.
    QTRY_COMPARE(XInput::inputMethodState(), 1);

    const auto findAndReplaceKeys = [&] {
        QVERIFY(XInput::key(QStringLiteral("ctrl+f")));
        QTRY_VERIFY(find->isVisible().value());
        QVERIFY(!find->isShowReplace().value());
        QVERIFY(XInput::key(QStringLiteral("Escape")));
        QTRY_VERIFY(!find->isVisible().value());
        QVERIFY(XInput::key(QStringLiteral("ctrl+r")));
        QTRY_VERIFY(find->isVisible().value() && find->isShowReplace().value());
        QVERIFY(XInput::key(QStringLiteral("Escape")));
        QTRY_VERIFY(!find->isVisible().value());
        // The same key twice in a row is two presses.
        QVERIFY(XInput::key(QStringLiteral("ctrl+f")));
        QTRY_VERIFY(find->isVisible().value());
        QVERIFY(XInput::key(QStringLiteral("Escape Escape ctrl+r")));
        QTRY_VERIFY(find->isVisible().value() && find->isShowReplace().value());
        QVERIFY(XInput::key(QStringLiteral("Escape")));
        QTRY_VERIFY(!find->isVisible().value());
    };
    findAndReplaceKeys();
    QVERIFY(!QTest::currentTestFailed());

    QVERIFY(focusBody());
    QTRY_VERIFY(body->edit()->hasFocus());
    QVERIFY(XInput::type(QStringLiteral("ab")));
    QTRY_VERIFY(text->text().contains(QStringLiteral("ab")));
    QVERIFY(XInput::key(QStringLiteral("ctrl+z")));
    QTRY_VERIFY(!text->text().contains(QStringLiteral("ab")));
    QVERIFY(XInput::key(QStringLiteral("ctrl+shift+z")));
    QTRY_VERIFY(text->text().contains(QStringLiteral("ab")));
    QVERIFY(XInput::key(QStringLiteral("ctrl+z")));
    QTRY_VERIFY(!text->text().contains(QStringLiteral("ab")));
    QVERIFY(XInput::key(QStringLiteral("ctrl+y")));
    QTRY_VERIFY(text->text().contains(QStringLiteral("ab")));

    // Pinyin on, no composition open: the same.
    QVERIFY(XInput::inputMethodOn());
    QTRY_COMPARE(XInput::inputMethodState(), 2);
    findAndReplaceKeys();
    QVERIFY(!QTest::currentTestFailed());

    // A key of an open composition belongs to it: Escape drops the composition and leaves the find bar open.
    QVERIFY(XInput::key(QStringLiteral("ctrl+f")));
    QTRY_VERIFY(find->isVisible().value());
    OvTextField *findField = nullptr;
    QTRY_VERIFY(
        (findField = page->findChild<OvTextField *>(QStringLiteral("findField"))) && findField->edit()->hasFocus());
    QVERIFY(XInput::type(QStringLiteral("nihao")));
    QTRY_VERIFY(composing(findField));
    QVERIFY(XInput::key(QStringLiteral("Escape")));
    QTRY_VERIFY(!composing(findField));
    QVERIFY(find->isVisible().value());
    QVERIFY(XInput::key(QStringLiteral("Escape")));
    QTRY_VERIFY(!find->isVisible().value());

    // A committed composition is one step to undo and to redo.
    QVERIFY(focusBody());
    QTRY_VERIFY(body->edit()->hasFocus());
    QVERIFY(XInput::type(QStringLiteral("nihao")));
    QTRY_VERIFY(composing(body));
    QVERIFY(XInput::key(QStringLiteral("space")));
    QTRY_VERIFY(text->text().contains(QStringLiteral("你好")));
    QVERIFY(XInput::key(QStringLiteral("ctrl+z")));
    QTRY_VERIFY(!text->text().contains(QStringLiteral("你好")));
    QVERIFY(XInput::key(QStringLiteral("ctrl+shift+z")));
    QTRY_VERIFY(text->text().contains(QStringLiteral("你好")));
}

/*
 * Drives the book editing screen with real X key and pointer events while an input method is
 * attached, and checks the find bar, undo, redo and the stored text. Both tests agree to the
 * consent, start a HostRun, store a book and let openChapter() bring the chapter's tab to the
 * front. Input goes out through XInput and is judged by the widgets and the text controller. The
 * input comes back through the test's own event loop some time later, so most checks wait with
 * QTRY macros instead of looking once.
 */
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
    // The pointer is placed in screen coordinates, so the widget's own centre has to be mapped.
    return widget->mapToGlobal(widget->rect().center());
}

bool composing(const OvTextField *field)
{
    return field->controller()->isComposing();
}

// The book's editing screen with the chapter's tab open, in the real window with the keyboard focus.
struct OpenChapter
{
    EditorPageDesktop *page = nullptr;
    BookLogic *logic = nullptr;
    OvTextField *body = nullptr;
};

// A failed check in here returns from this function only. The caller must look at
// QTest::currentTestFailed() before it uses open, whose pointers may still be null.
void openChapter(HostRun &run, const Book &book, const Article &chapter, OpenChapter &open)
{
    QVERIFY(run.openEditor(book));
    open.page = qobject_cast<EditorPageDesktop *>(run.findInRoutes(QStringLiteral("editorPageDesktop")));
    QVERIFY(open.page && open.page->bookLogic());
    open.logic = open.page->bookLogic();
    open.logic->openTabPage(chapter, false);
    QTRY_VERIFY(open.logic->curTagLogic().value());
    // The lookup is part of the condition, so each retry searches again until the field exists and
    // is visible.
    QTRY_VERIFY((open.body = open.page->findChild<OvTextField *>(QStringLiteral("ovEditorText")))
        && open.body->isVisible());
    // X gives the keyboard focus only to a window that is on screen, so the exposure is awaited
    // before the activation.
    QTRY_VERIFY(run.window()->windowHandle() && run.window()->windowHandle()->isExposed());
    QVERIFY(XInput::activate(run.window()));
    QTRY_VERIFY(run.window()->isActiveWindow());
}

} // namespace

void TestHostInputMethod::init()
{
    m_fixture = std::make_unique<ServerFixture>();
}

void TestHostInputMethod::cleanup()
{
    // The HostRun is local to each test and already gone here, so the fixture outlives the program
    // that uses it.
    m_fixture.reset();
}

void TestHostInputMethod::editingShortcutsWorkUnderTheInputMethod()
{
    // Qt chooses its input method when the application starts. Setting the variable here would be
    // too late, so it is only checked.
    QCOMPARE(qgetenv("QT_IM_MODULE"), QByteArray("fcitx"));
    await(SettingUtils::isAgreeAgreement().setValue(true));
    HostRun run;
    QTRY_COMPARE(run.routes(), QStringList({"mainPageDesktop"}));
    const std::optional<HostRun::StoredBook> library = HostRun::storeBook(QStringLiteral("第一章"));
    QVERIFY(library);
    OpenChapter open;
    openChapter(run, library->book, *library->chapter, open);
    QVERIFY(!QTest::currentTestFailed());
    EditorPageDesktop *page = open.page;
    OvTextField *body = open.body;
    OvTextEditingController *text = open.logic->curTagLogic().value()->textController();
    FindBarLogic *find = open.logic->findBarLogic();

    // The click goes wherever the pointer is, so it is sent only if the move succeeded.
    const auto focusBody = [&] {
        return XInput::moveTo(centreOf(body->edit()->viewport())) && XInput::xdotool({QStringLiteral("click"), "1"});
    };
    QVERIFY(focusBody());
    QTRY_VERIFY(body->edit()->hasFocus());
    // The method is there, switched off: it hands every key on.
    QTRY_COMPARE(XInput::inputMethodState(), 1);

    // Ends with the find bar closed, so the same steps can run again once the method is switched
    // on.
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
        // Three keys in one call, with no wait between them: the first Escape closes the bar, the
        // second finds it closed, and ctrl+r must still open it.
        QVERIFY(XInput::key(QStringLiteral("Escape Escape ctrl+r")));
        // The bar may still be visible from ctrl+f, so it is isShowReplace() that tells that
        // ctrl+r has arrived.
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
    // Both redo keys are tried. The undo between them takes "ab" out again, so that ctrl+y has
    // something to bring back.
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
    // The focus must have reached the find field, or the letters would be composed elsewhere.
    QTRY_VERIFY(
        (findField = page->findChild<OvTextField *>(QStringLiteral("findField"))) && findField->edit()->hasFocus());
    QVERIFY(XInput::type(QStringLiteral("nihao")));
    // Escape may go out only when the composition is open; without one it would close the bar, as
    // the next Escape does.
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
    // A single press has to bring both characters back.
    QVERIFY(XInput::key(QStringLiteral("ctrl+shift+z")));
    QTRY_VERIFY(text->text().contains(QStringLiteral("你好")));
}

// A chapter of one paragraph of 110,000 characters (under the length that warns), as pasted together from web
// pages, shown from its middle in the real window: words composed in pinyin go in where the writer clicked, each as
// the method commits it, and the chapter is stored as the field holds it. The view's pieces above the caret stay
// where they were put.
void TestHostInputMethod::pinyinTypedIntoALongParagraphIsShownAndStored()
{
    await(SettingUtils::isAgreeAgreement().setValue(true));
    // The tab opens where the caret was put, not at the chapter's end.
    await(SettingUtils::openMoveToBottom().setValue(false));
    HostRun run;
    QTRY_COMPARE(run.routes(), QStringList({"mainPageDesktop"}));
    const std::optional<HostRun::StoredBook> library = HostRun::storeBook(QStringLiteral("第一章"));
    QVERIFY(library && library->chapter);
    QString paragraph = QStringLiteral("　　");
    // Two leading spaces and 2,619 sentences of 42 characters make exactly 110,000.
    while (paragraph.size() < 110'000)
        paragraph += QStringLiteral("夜色沉沉，江面上只剩一盏孤灯，随波起伏。他说：“明天再走！”Lantern 42……");
    await(ArticleHelper::updateText(library->chapter->id, paragraph));
    // Read back so that the tab is opened with the long text.
    const std::optional<Article> chapter = await(ArticleHelper::queryById(library->chapter->id));
    QVERIFY(chapter);
    OpenChapter open;
    openChapter(run, library->book, *chapter, open);
    QVERIFY(!QTest::currentTestFailed());
    OvTextField *body = open.body;
    OvTextEditingController *text = open.logic->curTagLogic().value()->textController();
    QTRY_COMPARE(text->text(), paragraph);
    // Without cuts there would be no pieces above the caret to compare later.
    QTRY_VERIFY(!text->displayCuts().isEmpty());
    // The writer goes to the chapter's middle.
    text->setSelection(55'000, 55'000);
    body->edit()->revealPosition(55'000, 0.3);

    QVERIFY(XInput::moveTo(centreOf(body->edit()->viewport())) && XInput::xdotool({QStringLiteral("click"), "1"}));
    QTRY_VERIFY(body->edit()->hasFocus());
    QTRY_COMPARE(XInput::inputMethodState(), 1);
    QVERIFY(XInput::inputMethodOn());
    QTRY_COMPARE(XInput::inputMethodState(), 2);
    // The caret is where the click fell, which depends on the layout, so it is read and not
    // assumed.
    const int caret = text->value().start();
    QVERIFY2(caret > 50'000 && caret < 60'000, qPrintable(QString::number(caret)));
    const OvDisplayCuts &cuts = text->displayCuts();
    // Counts the cuts up to and including the first visible position: with cuts at 100, 200 and
    // 300 and a view starting at 200, lowerBound(201) gives 2.
    const qsizetype above = cuts.lowerBound(body->edit()->visibleRange().first + 1);
    QVERIFY(above > 0);
    QList<int> cutsAbove;
    for (int word = 0; word < 6; ++word) {
        QVERIFY(XInput::type(QStringLiteral("nihao")));
        QTRY_VERIFY(composing(body));
        QVERIFY(XInput::key(QStringLiteral("space")));
        QTRY_VERIFY(!composing(body));
        // Each word adds two characters: the caret stands at caret + 2 after the first and at
        // caret + 12 after the sixth.
        QTRY_COMPARE(text->value().start(), caret + 2 * (word + 1));
        // Taken after the first word, so the comparison below covers what the other five do.
        if (word == 0)
            cutsAbove = cuts.positions().first(above);
    }
    // The words go in below these cuts, so their positions must not shift.
    QCOMPARE(cuts.positions().first(above), cutsAbove);
    QString expected = paragraph;
    expected.insert(caret, QStringLiteral("你好").repeated(6));
    QCOMPARE(text->text(), expected);
    const QRect caretRect = body->edit()->cursorRect();
    QVERIFY(body->edit()->viewport()->rect().contains(caretRect.center()));
    // A read before the pending saves are done could return an older text.
    await(ArticleHelper::waitForSaves(chapter->id));
    const std::optional<Article> stored = await(ArticleHelper::queryById(chapter->id));
    QVERIFY(stored);
    QCOMPARE(stored->text, expected);
}

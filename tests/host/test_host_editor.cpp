/*
 * Drives the editing screen with real X input through one round trip: a long chapter is stored,
 * opened in a tab, clicked and typed into, then read back from the database. The HostRun is local
 * to the test, so the program ends before cleanup() drops the fixture.
 */
#include "test_host_editor.h"

#include <QScrollBar>
#include <QTest>
#include <QTextCursor>

#include "core/database/app_db.h"
#include "core/database/article/article_dao.h"
#include "core/helper/article_helper.h"
#include "core/setting/setting_utils.h"
#include "desktop/editor_page_desktop.h"
#include "host_run.h"
#include "main_window.h"
#include "pages/book_page/book_logic.h"
#include "widgets/ov_text_field/ov_plain_text_edit.h"
#include "widgets/ov_text_field/ov_text_editing_controller.h"
#include "widgets/ov_text_field/ov_text_field.h"
#include "x_input.h"

void TestHostEditor::init()
{
    m_fixture = std::make_unique<ServerFixture>();
    // Stored beforehand, so the run reaches the main page without stopping at the consent.
    await(SettingUtils::isAgreeAgreement().setValue(true));
}

void TestHostEditor::cleanup()
{
    m_fixture.reset();
}

// A chapter of 20,000 characters opens on its first lines. The first click into its body gives the field the focus
// and puts the caret where it was clicked, the view staying where it was: the letter typed next is stored there, not
// at the chapter's end.
void TestHostEditor::firstClickIntoTheBodyPutsTheCaretThere()
{
    HostRun run;
    QTRY_COMPARE_WITH_TIMEOUT(run.routes(), QStringList({"mainPageDesktop"}), 20000);
    QVERIFY(XInput::waitUntilShown(run.window()));
    const std::optional<HostRun::StoredBook> library = HostRun::storeBook(QStringLiteral("第一章"));
    QVERIFY(library);
    const QString paragraph
        = QStringLiteral("　　") + QStringLiteral("江上清风，山间明月，耳得之而为声，目遇之而成色。").repeated(21);
    // 2 indent characters and 21 times 24 make 506, cut to 499. 40 such paragraphs give 19,960,
    // the 39 line breaks 19,999, and the closing character 20,000.
    QStringList paragraphs(40, paragraph.left(499));
    const QString text = paragraphs.join(u'\n') + QStringLiteral("尾");
    QCOMPARE(text.size(), 20000);
    await(ArticleHelper::updateText(library->chapter->id, text));
    QVERIFY(run.openEditor(library->book));
    auto *page = qobject_cast<EditorPageDesktop *>(run.findInRoutes(QStringLiteral("editorPageDesktop")));
    QVERIFY(page && page->bookLogic());
    // The row from storeBook() is older than the update, so the copy for the tab gets the long
    // text by hand.
    Article chapter = *library->chapter;
    chapter.text = text;
    page->bookLogic()->openTabPage(chapter, false);
    OvTextField *body = nullptr;
    QTRY_VERIFY((body = page->findChild<OvTextField *>(QStringLiteral("ovEditorText"))) && body->isVisible()
        && body->controller()->text() == text);
    QVERIFY(XInput::activate(run.window()));
    QTRY_VERIFY(run.window()->isActiveWindow());
    OvPlainTextEdit *edit = body->edit();
    QVERIFY(!edit->hasFocus());
    QScrollBar *bar = edit->verticalScrollBar();
    // Without a scroll range, the checks that the view stays at 0 would prove nothing.
    QTRY_VERIFY(bar->maximum() > 0);
    QCOMPARE(bar->value(), 0);

    // Between two characters of the fourth line.
    QTextCursor fourth(edit->document());
    QVERIFY(fourth.movePosition(QTextCursor::Down, QTextCursor::MoveAnchor, 3));
    QVERIFY(fourth.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 6));
    const int clicked = body->controller()->toTextPosition(fourth.position());
    // The bounds keep the target inside the first paragraph of 499 characters, far from the
    // chapter's end.
    QVERIFY2(clicked > 40 && clicked < 400, qPrintable(QString::number(clicked)));
    const QRect caret = edit->cursorRect(fourth);
    QVERIFY(XInput::moveTo(edit->viewport()->mapToGlobal(caret.center())));
    QVERIFY(XInput::xdotool({QStringLiteral("click"), QStringLiteral("1")}));
    QTRY_VERIFY(edit->hasFocus());
    QTRY_VERIFY(body->controller()->value().hasSelection());
    QVERIFY(XInput::type(QStringLiteral("X")));
    QTRY_VERIFY(body->controller()->text().contains(u'X'));
    QCOMPARE(bar->value(), 0);

    await(ArticleHelper::waitForSaves(chapter.id));
    const QString stored = await(AppDb::articleDao().query(chapter.id))->text;
    QCOMPARE(stored.size(), text.size() + 1);
    const qsizetype at = stored.indexOf(u'X');
    // A press between two characters may settle on either side, so a difference of one is
    // accepted.
    QVERIFY2(qAbs(at - clicked) <= 1, qPrintable(QStringLiteral("X at %1, clicked at %2").arg(at).arg(clicked)));
    QCOMPARE(QString(stored).remove(at, 1), text);
}

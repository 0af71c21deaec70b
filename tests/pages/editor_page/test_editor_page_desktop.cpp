/*
 * Drives the desktop editor page with mouse, key, clipboard and input-method events and checks
 * both what the fields show and what ends up in the store. init() builds a fixture holding a small
 * book. Most tests then go through openBook() or openFocusedBody(), act on the returned edit
 * widget and compare the controller's text with storedText(). Content and settings that a test
 * needs are written before the page is opened, because the page is expected to pick them up while
 * opening. Results that arrive later are polled with the QTRY macros. cleanup() drops the fixture
 * and puts the shared settings back.
 */
#include "test_editor_page_desktop.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QHash>
#include <QInputMethodEvent>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include "core/font/font_setting_utils.h"
#include "core/setting/setting_editor_layout.h"
#include "core/setting/setting_utils.h"
#include "core/setting/sp_utils.h"
#include "core/utils/undo_utils.h"
#include "desktop/editor_page_desktop_body.h"
#include "desktop/editor_page_desktop_tab_views.h"
#include "desktop/editor_tab_bar_desktop.h"
#include "editor_fixture.h"
#include "pages/book_page/book_page.h"
#include "pages/book_page/find_bar_logic.h"
#include "pages/book_page/tab_controller.h"
#include "pages/book_page/tag_logic.h"
#include "pages/catalog_view/catalog_list_view.h"
#include "pages/catalog_view/catalog_view.h"
#include "pages/editor_page/ov_editor.h"
#include "widgets/ov_dialog/ov_dialog_button.h"
#include "widgets/ov_dialog/ov_ui_bridge.h"
#include "widgets/ov_drag/ov_drag.h"
#include "widgets/ov_navigator/ov_route.h"
#include "widgets/ov_text_field/ov_plain_text_edit.h"
#include "widgets/ov_text_field/ov_text_editing_controller.h"
#include "widgets/ov_text_field/ov_text_field.h"

namespace {

// The event goes straight to the target without hit testing by the window, so pos has to be in the
// target's own coordinates; the global position is derived from it. sendEvent() returns after the
// event has been handled.
void sendMouse(QWidget *target, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(pos), QPointF(target->mapToGlobal(pos)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

void click(QWidget *target, QPoint pos)
{
    // The last argument is the button state after the event: left is down after the press, and
    // nothing is down after the release.
    sendMouse(target, QEvent::MouseButtonPress, pos, Qt::LeftButton, Qt::LeftButton);
    sendMouse(target, QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoButton);
}

// Plays one step of an input method. A preedit without a commit keeps the composition open; an
// empty preedit with a commit ends it and inserts the text.
void compose(QWidget *target, const QString &preedit, const QString &commit = QString())
{
    QList<QInputMethodEvent::Attribute> attributes;
    // The cursor stands behind the preedit, at 3 for "nih"; the length 1 makes it visible, since
    // Qt hides it at length 0.
    if (!preedit.isEmpty())
        attributes << QInputMethodEvent::Attribute(QInputMethodEvent::Cursor, int(preedit.size()), 1);
    QInputMethodEvent event(preedit, attributes);
    if (!commit.isEmpty())
        event.setCommitString(commit);
    QApplication::sendEvent(target, &event);
}

// How much darker than the page the pixels of the picture are, summed: the ink of dark text on a light page.
qint64 inkOf(const QImage &picture)
{
    // In this format a pixel is one 32-bit value, which the cast of the scan lines to QRgb below
    // relies on.
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            ++counts[row[x]];
    }
    // The most frequent colour is taken as the page. value() gives 0 for a colour that was not
    // counted, so the first entry then replaces the starting 0.
    QRgb page = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > counts.value(page))
            page = it.key();
    }
    qint64 ink = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        // Lighter pixels count as 0 instead of cancelling ink. On a page of grey 255, a pixel of
        // 55 adds 200 and a half-covered glyph edge of 155 adds 100, so smoothed edges count by
        // their share.
        for (int x = 0; x < image.width(); ++x)
            ink += qMax(0, qGray(page) - qGray(row[x]));
    }
    return ink;
}

} // namespace

TestEditorPageDesktop::TestEditorPageDesktop() = default;
TestEditorPageDesktop::~TestEditorPageDesktop() = default;

void TestEditorPageDesktop::init()
{
    m_f = std::make_unique<EditorFixture>();
}

void TestEditorPageDesktop::cleanup()
{
    // Qt Test calls this even when a check has ended the test early, so the tests that change
    // these settings need not restore them. The fixture goes first, and the settings are written
    // after it.
    m_f.reset();
    await(SettingEditorBar::setLeftAreaWidth(SettingEditorBar::defAreaWidth));
    await(SettingEditorBar::setRightAreaWidth(SettingEditorBar::defAreaWidth));
    await(SettingUtils::editorRightAreaType().setValue(EditorRightAreaType::Hide));
    await(SettingUtils::ovFontWeight().setValue(OvFontWeight::Normal));
    await(SettingUtils::editorFontFamily().setValue(QString()));
    // Follows the change of the family setting, the same pair of calls as in
    // weightStepsDrawMoreInk().
    await(FontSettingUtils::initEditorFontFamily());
}

// Polls for the page and its logic, which may come after start() has finished. A failed
// QTRY_VERIFY returns from this helper only and the calling test runs on, which is why
// openFocusedBody() checks logic() again.
void TestEditorPageDesktop::openBook()
{
    await(BookPage::start(m_f->small.book.id));
    QTRY_VERIFY(m_f->page());
    QTRY_VERIFY(m_f->logic());
    EditorFixture::settle();
}

void TestEditorPageDesktop::clickChapter(const QString &id)
{
    QWidget *group = m_f->page()->findChild<QWidget *>(QStringLiteral("catalogList0"));
    QVERIFY(group);
    auto *list = group->findChild<CatalogListView *>();
    QVERIFY(list);
    int row = -1;
    // The lambda runs anew on each try, so rows that the list loads later are still found. It
    // leaves the row's index in row, or -1 while the chapter is not listed.
    QTRY_VERIFY((row = [&] {
        for (int i = 0; i < list->rows().size(); ++i) {
            if (list->rows().at(i).id == id)
                return i;
        }
        return -1;
    }()) >= 0);
    // The mouse events go to the viewport, as the row's rectangle is taken in viewport
    // coordinates.
    click(list->viewport(), list->rowRect(row).center());
}

OvEditor *TestEditorPageDesktop::editorOf(const QString &id) const
{
    return m_f->page()->findChild<OvEditor *>(QStringLiteral("ovEditor_") + id);
}

// Gives null while the editor or its text field does not exist yet, so callers can poll it. The
// page itself has to exist.
QWidget *TestEditorPageDesktop::bodyEdit(const QString &id) const
{
    OvEditor *editor = editorOf(id);
    return editor && editor->textField() ? editor->textField()->edit() : nullptr;
}

// Waits for the chapter's body to be visible, gives it the focus and returns it, or null if either
// fails.
QWidget *TestEditorPageDesktop::focusedBody(const QString &id)
{
    QWidget *edit = nullptr;
    bool focused = false;
    // A failing QTRY_VERIFY runs a plain return, which does not compile in a function with a
    // result, so the checks sit in a void lambda. The flag is needed besides edit because edit may
    // already be set when a later check fails.
    [&] {
        QTRY_VERIFY((edit = bodyEdit(id)) && edit->isVisible());
        edit->setFocus();
        QTRY_VERIFY(edit->hasFocus());
        focused = true;
    }();
    return focused ? edit : nullptr;
}

// Opens the chapter as it is in the store, not the fixture's copy, so a text that a test wrote
// with updateText() beforehand is the one shown. Returns null if the logic or the stored chapter
// is missing.
QWidget *TestEditorPageDesktop::openFocusedBody(const QString &id)
{
    openBook();
    const std::optional<Article> chapter = EditorFixture::stored<Article>(id);
    if (!m_f->logic() || !chapter)
        return nullptr;
    m_f->logic()->openTabPage(*chapter, true);
    return focusedBody(id);
}

void TestEditorPageDesktop::shelfOpensTheBookAndTypedKeysAreStored()
{
    const Article chapter = m_f->small.chapters[4];
    openBook();
    clickChapter(chapter.id);
    // There may be no current tab yet, so the comparison falls back to an empty id and keeps
    // polling instead of dereferencing null.
    QTRY_COMPARE(
        m_f->logic()->curTagLogic().value() ? m_f->logic()->curTagLogic().value()->articleId() : QString(), chapter.id);
    QWidget *edit = focusedBody(chapter.id);
    QVERIFY(edit);
    OvEditor *editor = editorOf(chapter.id);
    QCOMPARE(editor->textField()->controller()->text(), chapter.text);
    QVERIFY(editor->titleField());
    QCOMPARE(editor->titleField()->controller()->text(), chapter.name);

    QSignalSpy reports(editor->textField(), &OvTextField::textChanged);
    const int steps = m_f->logic()->curTagLogic().value()->undoUtils().historyCount();
    // Each key is its own change: three keys give three reports and three history steps. The
    // letters are expected behind the text, so the caret of a newly opened chapter has to stand at
    // its end.
    QTest::keyClicks(edit, QStringLiteral("abc"));
    QCOMPARE(reports.count(), 3);
    QCOMPARE(m_f->logic()->curTagLogic().value()->undoUtils().historyCount(), steps + 3);
    QTRY_COMPARE(EditorFixture::storedText(chapter.id), chapter.text + QStringLiteral("abc"));
    QTest::keyClick(edit, Qt::Key_Backspace);
    QCOMPARE(reports.count(), 4);
    QTRY_COMPARE(EditorFixture::storedText(chapter.id), chapter.text + QStringLiteral("ab"));

    // The title is its own field, stored as the chapter's name.
    QWidget *title = editor->titleField()->edit();
    title->setFocus();
    QTest::keyClicks(title, QStringLiteral("!"));
    QTRY_COMPARE(EditorFixture::stored<Article>(chapter.id)->name, chapter.name + QStringLiteral("!"));
    m_f->savePicture(m_f->window->window(), QStringLiteral("editor_typed.png"));
}

void TestEditorPageDesktop::compositionIsSavedOnceWhenCommitted()
{
    const Article chapter = m_f->small.chapters[4];
    QWidget *edit = openFocusedBody(chapter.id);
    QVERIFY(edit);
    OvEditor *editor = editorOf(chapter.id);
    QSignalSpy reports(editor->textField(), &OvTextField::textChanged);
    TagLogic *tab = m_f->logic()->curTagLogic().value();
    const int steps = tab->undoUtils().historyCount();
    // The preedit grows as it does while a syllable is spelled. None of the three events may
    // report a change or add a history step.
    compose(edit, QStringLiteral("n"));
    compose(edit, QStringLiteral("ni"));
    compose(edit, QStringLiteral("nih"));
    QVERIFY(editor->textField()->controller()->isComposing());
    QCOMPARE(reports.count(), 0);
    QCOMPARE(tab->undoUtils().historyCount(), steps);
    EditorFixture::settle();
    // Compared once after settle(). A QTRY_COMPARE would prove nothing more here, because it
    // passes on its first try while the text is still unchanged.
    QCOMPARE(EditorFixture::storedText(chapter.id), chapter.text);

    // Both characters arrive in one commit, so they make one report and one history step, not two.
    compose(edit, QString(), QStringLiteral("你好"));
    QVERIFY(!editor->textField()->controller()->isComposing());
    QCOMPARE(reports.count(), 1);
    QCOMPARE(tab->undoUtils().historyCount(), steps + 1);
    QTRY_COMPARE(EditorFixture::storedText(chapter.id), chapter.text + QStringLiteral("你好"));
    // Ctrl+Z in the field takes the whole commit back, and the chapter is stored without it.
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(editor->textField()->controller()->text(), chapter.text);
    QTRY_COMPARE(EditorFixture::storedText(chapter.id), chapter.text);
}

void TestEditorPageDesktop::pastedLineBreaksAreOneBreakEach_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("inserted");
    QTest::newRow("CR LF and CR between lines") << QStringLiteral("一\r\n二\r三") << QStringLiteral("一\n二\n三");
    // A paste is no Enter: it gets no blank line and no indent.
    QTest::newRow("CR alone") << QStringLiteral("\r") << QStringLiteral("\n");
    QTest::newRow("CR LF alone") << QStringLiteral("\r\n") << QStringLiteral("\n");
    // The reversed pair is a single break as well: "一\n\r二" becomes "一\n二" and gets no empty line
    // between the two characters.
    QTest::newRow("LF CR") << QStringLiteral("\n\r") << QStringLiteral("\n");
    QTest::newRow("LF CR between lines") << QStringLiteral("一\n\r二") << QStringLiteral("一\n二");
}

void TestEditorPageDesktop::pastedLineBreaksAreOneBreakEach()
{
    QFETCH(QString, pasted);
    QFETCH(QString, inserted);
    const Article chapter = m_f->small.chapters[4];
    QWidget *edit = openFocusedBody(chapter.id);
    QVERIFY(edit);
    QApplication::clipboard()->setText(pasted);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    // The paste lands behind the chapter's text, so the expected result is the old text followed
    // by the normalised one.
    QCOMPARE(editorOf(chapter.id)->textField()->controller()->text(), chapter.text + inserted);
    QTRY_COMPARE(EditorFixture::storedText(chapter.id), chapter.text + inserted);
}

// Half of a surrogate pair, pasted or committed by an input method, enters the title and the body as U+FFFD: the
// field shows what is stored, and the character after it stays itself.
void TestEditorPageDesktop::textFromOutsideHoldsWholeCharacters()
{
    const Article chapter = m_f->small.chapters[4];
    QWidget *edit = openFocusedBody(chapter.id);
    QVERIFY(edit);
    OvEditor *editor = editorOf(chapter.id);
    // U+D800 is the first half of a pair, but "后" is no second half, so it stands alone and has to
    // be replaced without swallowing "后".
    QApplication::clipboard()->setText(u"前"_qs + QChar(0xD800) + u"后"_qs);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    // Here a lone second half opens the commit. The emoji after it is a complete pair and has to
    // come through untouched, which shows that only unpaired halves are replaced.
    compose(edit, QString(), QString(QChar(0xDC00)) + u"尾😀"_qs);
    const QString body = chapter.text + u"前\uFFFD后\uFFFD尾😀"_qs;
    QCOMPARE(editor->textField()->controller()->text(), body);
    QTRY_COMPARE(EditorFixture::storedText(chapter.id), body);

    QWidget *title = editor->titleField()->edit();
    title->setFocus();
    QTRY_VERIFY(title->hasFocus());
    // The first half of a pair comes last in this commit, with nothing behind it that could
    // complete it.
    compose(title, QString(), u"题"_qs + QChar(0xD83D));
    const QString name = chapter.name + u"题\uFFFD"_qs;
    QCOMPARE(editor->titleField()->controller()->text(), name);
    QTRY_COMPARE(EditorFixture::stored<Article>(chapter.id)->name, name);
}

// A text that starts with U+FEFF keeps it: pasted into the body, typed into the title, stored, read back and shown
// again when the chapter is opened anew.
void TestEditorPageDesktop::aLeadingZeroWidthNoBreakSpaceIsKept()
{
    const Article chapter = m_f->small.chapters[4];
    QWidget *edit = openFocusedBody(chapter.id);
    QVERIFY(edit);
    OvEditor *editor = editorOf(chapter.id);
    const QString body = u"\uFEFF前后"_qs;
    QApplication::clipboard()->setText(body);
    // Selecting all first lets the paste replace the old text, so U+FEFF becomes the very first
    // character, where a decoder could take it for a byte order mark and drop it.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(editor->textField()->controller()->text(), body);
    QTRY_COMPARE(EditorFixture::storedText(chapter.id), body);

    QWidget *title = editor->titleField()->edit();
    title->setFocus();
    QTRY_VERIFY(title->hasFocus());
    QTest::keyClick(title, Qt::Key_A, Qt::ControlModifier);
    const QString name = u"\uFEFF题"_qs;
    compose(title, QString(), name);
    QTRY_COMPARE(EditorFixture::stored<Article>(chapter.id)->name, name);
    // The tab takes the stored row back after the save: the title keeps its first character.
    QTRY_COMPARE(m_f->logic()->curTagLogic().value()->articleRow().name, name);
    QCOMPARE(editor->titleField()->controller()->text(), name);

    m_f->closePage();
    // openBook() only waits until some logic exists. Were the old one still alive, that wait could
    // end at once and the test would go on with the closing page.
    QTRY_VERIFY(!m_f->logic());
    openBook();
    m_f->logic()->openTabPage(*EditorFixture::stored<Article>(chapter.id), true);
    QTRY_VERIFY(bodyEdit(chapter.id) && bodyEdit(chapter.id)->isVisible());
    QCOMPARE(editorOf(chapter.id)->textField()->controller()->text(), body);
    QCOMPARE(editorOf(chapter.id)->titleField()->controller()->text(), name);
}

void TestEditorPageDesktop::shiftEnterStartsAParagraphAndSeparatorsSurvive()
{
    const Article chapter = m_f->small.chapters[4];
    // A chapter that already holds a no-break space and a line separator (written by another program).
    const QString odd = QStringLiteral("甲\u00A0乙\u2028丙");
    // Written before the chapter is opened, so the characters reach the field by loading and not
    // by typing.
    await(ArticleHelper::updateText(chapter.id, odd));
    QWidget *edit = openFocusedBody(chapter.id);
    QVERIFY(edit);
    OvEditor *editor = editorOf(chapter.id);
    QCOMPARE(editor->textField()->controller()->text(), odd);
    // Qt's own text edits insert U+2028 for Shift+Enter, and QTextDocument::toPlainText() turns
    // U+2028 into a line feed and a no-break space into a space. The checks below fail if either
    // behaviour shows through.
    QTest::keyClick(edit, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(edit, QStringLiteral("x"));
    const QString shown = editor->textField()->controller()->text();
    QVERIFY2(shown.startsWith(odd + QLatin1Char('\n')), qPrintable(shown));
    // Only the start and the end are pinned, so the field may put something such as an indent
    // between the new line and the "x".
    QVERIFY(shown.endsWith(QLatin1Char('x')));
    // Still the one separator that the chapter came with: the key added a line feed, not a second
    // U+2028.
    QCOMPARE(shown.count(QChar(0x2028)), 1);
    QTRY_COMPARE(EditorFixture::storedText(chapter.id), shown);
}

void TestEditorPageDesktop::wordLimitWarningGivesTheKeysBack_data()
{
    QTest::addColumn<QString>("closing");
    QTest::newRow("我知道了") << "button";
    QTest::newRow("a click outside") << "outside";
    QTest::newRow("Return") << "return";
    QTest::newRow("the keypad's Enter") << "enter";
}

// The writer crosses the word limit mid-sentence: the warning takes the keyboard while it is open, and once it closes
// the next letters go on into the text where the caret was.
void TestEditorPageDesktop::wordLimitWarningGivesTheKeysBack()
{
    QFETCH(QString, closing);
    // Installs the real dialogs for this test. install() hands back the previous bridge, and the
    // destructor puts it back even when a check returns early.
    struct RealDialogs
    {
        std::unique_ptr<UiBridge> previous = UiBridge::install(std::make_unique<OvUiBridge>());
        ~RealDialogs() { UiBridge::install(std::move(previous)); }
    } dialogs;
    const Article chapter = m_f->small.chapters[4];
    // One word short of the limit: 120 paragraphs of a thousand characters, the last one shorter.
    QStringList paragraphs(120, QStringLiteral("雪").repeated(1000));
    // Leaves 119 × 1000 + 999 = 119,999 characters besides the line breaks, which the check below
    // expects to count as one less than the limit.
    paragraphs.last().chop(1);
    const QString text = paragraphs.join(u'\n');
    await(ArticleHelper::updateText(chapter.id, text));
    QWidget *edit = openFocusedBody(chapter.id);
    QVERIFY(edit);
    TagLogic *tab = m_f->logic()->curTagLogic().value();
    QTRY_COMPARE(tab->articleRow().wordsNumAll, TagLogic::wordsLimit - 1);
    QVERIFY(!tab->wordsLimitWarned());
    // Inside the second paragraph: the first takes positions 0 to 999 and its break 1000, so 499
    // characters of the second stand before the caret.
    const int caret = 1500;
    tab->textController()->setSelection(caret, caret);
    // The first commit brings the count up to the limit and the second takes it one past. Both
    // have to stay in the text, whichever of them raises the warning.
    compose(edit, QString(), QStringLiteral("夜"));
    compose(edit, QString(), QStringLiteral("色"));

    OvNavigator *navigator = m_f->window->navigator();
    // Gives the top route only while it holds a message dialog, otherwise null. It looks again on
    // each call, so it serves to wait for the warning both to appear and to go.
    const auto warning = [navigator]() -> OvRoute * {
        OvRoute *top = navigator->topRoute();
        return top && top->findChild<QWidget *>(QStringLiteral("ovMessageDialog")) ? top : nullptr;
    };
    QTRY_VERIFY(warning());
    QVERIFY(tab->wordsLimitWarned());
    // Without this check the focus test after closing would also pass if the editor had never lost
    // the keyboard.
    QVERIFY(!edit->hasFocus());
    m_f->savePicture(m_f->window->window(), QStringLiteral("editor_words_limit_warning.png"));
    if (closing == QLatin1String("button")) {
        QWidget *button = nullptr;
        for (auto *b : warning()->findChildren<OvDialogButton *>()) {
            if (b->text() == TagLogic::wordsLimitButton)
                button = b;
        }
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    } else if (closing == QLatin1String("outside")) {
        // The route receives the click near its top left corner, away from the dialog.
        QTest::mouseClick(warning(), Qt::LeftButton, {}, QPoint(3, 3));
    } else {
        const bool keypad = closing == QLatin1String("enter");
        // The key goes to whichever widget has the focus, as from a real keyboard. The keypad's
        // Enter has its own key code and modifier, so it needs a row of its own.
        QTest::keyClick(QApplication::focusWidget(), keypad ? Qt::Key_Enter : Qt::Key_Return,
            keypad ? Qt::KeypadModifier : Qt::NoModifier);
    }
    QTRY_VERIFY(!warning());

    QTRY_VERIFY(edit->hasFocus());
    // The caret is behind both committed characters, at 1500 + 2 = 1502. The "x" typed next lands
    // there, which gives "夜色x" from position 1500 on.
    QCOMPARE(tab->textController()->value().start(), caret + 2);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("x"));
    QString expected = text;
    expected.insert(caret, QStringLiteral("夜色x"));
    QCOMPARE(tab->textController()->text(), expected);
    QTRY_COMPARE(EditorFixture::storedText(chapter.id), expected);
}

// A chapter of one paragraph of 30,000 characters is shown in pieces; typing, deleting across a piece's edge,
// undo and the save all see one paragraph.
void TestEditorPageDesktop::aLongParagraphIsEditedAndStoredWhole()
{
    const Article chapter = m_f->small.chapters[4];
    const QString sentence = QStringLiteral("　　夜色沉沉，江面上只剩一盏孤灯随波起伏，Lantern 42……");
    // The division rounds down, so the paragraph is made of whole sentences: 33 characters × 909 =
    // 29,997.
    const QString paragraph = sentence.repeated(30000 / sentence.size());
    await(ArticleHelper::updateText(chapter.id, paragraph));
    QWidget *edit = openFocusedBody(chapter.id);
    QVERIFY(edit);
    OvTextEditingController *controller = editorOf(chapter.id)->textField()->controller();
    QCOMPARE(controller->text(), paragraph);
    // Makes sure the paragraph really is cut into several pieces; otherwise the steps at the edge
    // would test nothing.
    QVERIFY(controller->displayCuts().size() > 5);

    // At the first piece's edge: a character typed, then two deleted backwards across the edge.
    const int at = controller->displayCuts().position(0);
    controller->setSelection(at, at);
    compose(edit, QString(), QStringLiteral("月"));
    // The first Backspace removes the "月" just committed. The second removes the character before
    // the cut, the last one of the first piece, hence the removal at at - 1 in the expected text.
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClick(edit, Qt::Key_Backspace);
    QString expected = paragraph;
    expected.remove(at - 1, 1);
    QCOMPARE(controller->text(), expected);
    QTRY_COMPARE(EditorFixture::storedText(chapter.id), expected);
    // The cuts exist for display only and must not reach the store as line breaks.
    QVERIFY(!EditorFixture::storedText(chapter.id).contains(u'\n'));

    // Undo takes the steps back one by one, to the text as it was opened.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    // Three undos are enough for the commit and the two deletions.
    QCOMPARE(controller->text(), paragraph);
    QTRY_COMPARE(EditorFixture::storedText(chapter.id), paragraph);
    m_f->savePicture(m_f->window->window(), QStringLiteral("editor_long_paragraph.png"));
}

void TestEditorPageDesktop::storedTabsReopenOnlyLiveChaptersOfTheBook()
{
    const SmallBook &small = m_f->small;
    const Article deleted = small.chapters[0];
    QVERIFY(await(ArticleHelper::remove(deleted, false)));
    const Article foreign = *await(ArticleHelper::insert(ArticleType::chapter, QStringLiteral("别书"),
        QStringLiteral("0123456789abcdef0123456789abcdef"), QString(), false));
    const QString bookId = small.book.id;
    // Four ids are stored, but the deleted chapter and the one inserted under another book's id
    // have to be dropped, which leaves two tabs in their stored order.
    await(SpUtils::putString(BookLogic::tabIdsKey(bookId),
        QStringList{small.chapters[1].id, deleted.id, foreign.id, small.chapters[3].id}.join(QLatin1Char(','))));
    await(SpUtils::putString(BookLogic::tabCurIdKey(bookId), small.chapters[3].id));

    openBook();
    QTRY_COMPARE(m_f->logic()->tagLogics().size(), 2);
    QCOMPARE(m_f->logic()->tagLogics().at(0)->articleId(), small.chapters[1].id);
    QCOMPARE(m_f->logic()->curTagLogic().value()->articleId(), small.chapters[3].id);
    QTRY_VERIFY(bodyEdit(small.chapters[3].id) && bodyEdit(small.chapters[3].id)->isVisible());
    // The tab in the background has an editor too, as the count of 2 below confirms; it is just
    // not shown.
    QVERIFY(!bodyEdit(small.chapters[1].id)->isVisible());
    QCOMPARE(m_f->page()->tabViews()->editorCount(), 2);

    // Closing and reopening the book brings the same tabs back.
    m_f->logic()->tagPageTabController()->animateTo(0);
    m_f->closePage();
    QTRY_VERIFY(!m_f->logic());
    openBook();
    QTRY_COMPARE(m_f->logic()->tagLogics().size(), 2);
    QTRY_COMPARE(m_f->logic()->curTagLogic().value()->articleId(), small.chapters[1].id);
}

void TestEditorPageDesktop::searchHandOver_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<bool>("withKey");
    QTest::addColumn<bool>("opens");
    // Only a live chapter of this book that comes with a key is opened. The last row shows that
    // the chapter's id alone is not enough.
    QTest::newRow("live chapter") << "live" << true << true;
    QTest::newRow("deleted chapter") << "deleted" << true << false;
    QTest::newRow("chapter of another book") << "foreign" << true << false;
    QTest::newRow("missing chapter") << "missing" << true << false;
    QTest::newRow("no search key") << "live" << false << false;
}

void TestEditorPageDesktop::searchHandOver()
{
    QFETCH(QString, which);
    QFETCH(bool, withKey);
    QFETCH(bool, opens);
    const SmallBook &small = m_f->small;
    QString id = small.chapters[2].id;
    if (which == QLatin1String("deleted")) {
        QVERIFY(await(ArticleHelper::remove(small.chapters[2], false)));
    } else if (which == QLatin1String("foreign")) {
        id = await(ArticleHelper::insert(ArticleType::chapter, QStringLiteral("别书"),
                       QStringLiteral("0123456789abcdef0123456789abcdef"), QString(), false))
                 ->id;
    } else if (which == QLatin1String("missing")) {
        id = QStringLiteral("ffffffffffffffffffffffffffffffff");
    }
    // Taken from the start of the chapter's own text, so the search has at least one hit in the
    // live case.
    const QString key = small.chapters[2].text.left(2);
    QElapsedTimer clock;
    clock.start();
    await(BookPage::start(small.book.id, id, withKey ? std::optional<QString>(key) : std::nullopt));
    QTRY_VERIFY(m_f->logic());
    if (opens) {
        QTRY_COMPARE(m_f->logic()->tagLogics().size(), 1);
        TagLogic *tab = m_f->logic()->curTagLogic().value();
        QCOMPARE(tab->articleId(), id);
        QVERIFY(m_f->logic()->findBarLogic()->isVisible().value());
        QCOMPARE(m_f->logic()->findBarLogic()->findText().value(), key);
        // The key has to arrive in two places: the find bar's field and the text controller, which
        // finds the matches.
        QCOMPARE(tab->textController()->findText(), key);
        QVERIFY(!tab->textController()->findBeans().isEmpty());
    } else {
        // Past the moment a found chapter would have opened.
        QTRY_VERIFY(clock.elapsed() > 3 * EditorPageDesktop::searchOpenDelayMs);
        EditorFixture::settle();
        QCOMPARE(m_f->logic()->tagLogics().size(), 0);
        QVERIFY(!m_f->logic()->findBarLogic()->isVisible().value());
    }
}

void TestEditorPageDesktop::closingWithStepsPendingIsSafe()
{
    const SmallBook &small = m_f->small;
    // One stored tab and a different searched chapter, so that both the restore and the search
    // have work waiting when the page is closed.
    await(SpUtils::putString(BookLogic::tabIdsKey(small.book.id), small.chapters[1].id));
    QElapsedTimer clock;
    clock.start();
    await(BookPage::start(small.book.id, small.chapters[2].id, small.chapters[2].text.left(1)));
    QTRY_VERIFY(m_f->page());
    // A QPointer turns null when the object is destroyed, so it shows the release without keeping
    // the logic alive.
    const QPointer<BookLogic> logic = m_f->logic();
    QVERIFY(logic);
    // The restore, the searched chapter's delay, the catalogue reveal and the find bar's focus are all pending.
    m_f->closePage();
    QTRY_VERIFY(!logic);
    // Waits until the search delay has long run out, so that a step still scheduled would fire
    // now, after the page and its logic are gone.
    QTRY_VERIFY(clock.elapsed() > 3 * EditorPageDesktop::searchOpenDelayMs);
    EditorFixture::settle();
    QVERIFY(!m_f->page());
    QVERIFY(!LogicUtils::find<BookLogic>());
}

void TestEditorPageDesktop::sizesAndPlaceholder()
{
    openBook();
    EditorPageDesktop *page = m_f->page();
    QCOMPARE(page->size(), QSize(1280, 800));
    QCOMPARE(page->tabBar()->height(), 40);
    QCOMPARE(page->findChild<QWidget *>(QStringLiteral("editorTitleBar"))->height(), 52);
    QCOMPARE(page->findChild<QWidget *>(QStringLiteral("editorBottomBar"))->height(), 26);
    QWidget *left = page->body()->leftArea();
    QCOMPARE(left->width(), 210);
    QVERIFY(left->isVisible());
    QVERIFY(!page->body()->rightArea()->isVisible());
    // The handle covers x 208 to 214. With the left area 210 wide, 2 pixels lie over its edge and
    // 5 lie beyond it.
    QCOMPARE(page->body()->leftHandle()->geometry(), QRect(208, 0, 7, page->body()->height()));
    // No tab: the placeholder, and an empty word count.
    QLabel *placeholder = page->tabViews()->placeholder();
    QTRY_VERIFY(placeholder->isVisible());
    QCOMPARE(placeholder->text(), QStringLiteral("未打开章节或相关"));
    QCOMPARE(page->findChild<QLabel *>(QStringLiteral("editorWordCount"))->text(), QString());
    QCOMPARE(page->tabBar()->findChild<QWidget *>(QStringLiteral("editorTabEmpty"))->width(), 182);
    QVERIFY(!page->tabBar()->findChild<QWidget *>(QStringLiteral("editorTabArrow")));

    const Article chapter = m_f->small.chapters[4];
    m_f->logic()->openTabPage(chapter, false);
    QTRY_VERIFY(!placeholder->isVisible());
    // The expected count is worked out from the chapter with the current counting mode, so the
    // check does not depend on how that setting stands.
    QTRY_COMPARE(page->findChild<QLabel *>(QStringLiteral("editorWordCount"))->text(),
        QString::number(chapter.getWordsNumBySetting(SettingUtils::isOnlyTextMode().getValue()))
            + QStringLiteral("字"));
    QTRY_VERIFY(page->tabBar()->findChild<QWidget *>(QStringLiteral("editorTabArrow")));

    // The catalogue command hides the left area and its handle; the stored width stays.
    m_f->logic()->isShowLeftArea().set(false);
    QTRY_VERIFY(!left->isVisible());
    QVERIFY(!page->body()->leftHandle()->isVisible());
    m_f->logic()->isShowLeftArea().set(true);
    QTRY_COMPARE(left->width(), 210);
}

void TestEditorPageDesktop::narrowWindowKeepsAUsableCentre()
{
    // Together the two stored widths exceed the 700 pixels of the window set below, so the side
    // areas cannot have what they ask for.
    await(SettingEditorBar::setLeftAreaWidth(500));
    await(SettingEditorBar::setRightAreaWidth(500));
    await(SettingUtils::editorRightAreaType().setValue(EditorRightAreaType::Theme));
    m_f->window->window()->resize(700, 500);
    openBook();
    EditorPageDesktopBody *body = m_f->page()->body();
    QTRY_VERIFY(body->rightArea()->isVisible());
    // Both areas give way down to the least their panels are laid out for; then the text column does.
    QCOMPARE(body->leftArea()->width(), EditorPageDesktopBody::minShrunkSide);
    QCOMPARE(body->rightArea()->width(), EditorPageDesktopBody::minShrunkSide);
    // The centre gets what is left: the body's width less both shrunken areas and 2 pixels that
    // belong to none of the three.
    QCOMPARE(body->centre()->width(), body->width() - 2 - 2 * EditorPageDesktopBody::minShrunkSide);
    // A little wider, the side areas shrink in proportion and the centre keeps its least.
    m_f->window->window()->resize(1000, 500);
    QTRY_VERIFY(body->leftArea()->width() > EditorPageDesktopBody::minShrunkSide);
    QVERIFY(body->centre()->width() >= EditorPageDesktopBody::minCentreWidth);
    // Both stored widths are 500, so shrinking in proportion has to leave the two areas equally
    // wide.
    QCOMPARE(body->leftArea()->width(), body->rightArea()->width());
    // Shrinking changes the layout only. If the shrunken widths were stored, the wide window below
    // could not return to 500.
    QCOMPARE(SettingEditorBar::getLeftAreaWidth(), 500.0);
    QCOMPARE(SettingEditorBar::getRightAreaWidth(), 500.0);
    // A wide window shows the stored widths again.
    m_f->window->window()->resize(1600, 800);
    QTRY_COMPARE(body->leftArea()->width(), 500);
    QCOMPARE(body->rightArea()->width(), 500);
}

void TestEditorPageDesktop::sideHandlesClampAndReset()
{
    await(SettingUtils::editorRightAreaType().setValue(EditorRightAreaType::Theme));
    openBook();
    EditorPageDesktopBody *body = m_f->page()->body();
    QTRY_VERIFY(body->rightHandle()->isVisible());
    // The signals are emitted directly, without moving a mouse. A positive distance widens the
    // left area and narrows the right one: from 210, 1000 to the right is held at the maximum of
    // 500 on the left and at the minimum of 200 on the right.
    Q_EMIT body->leftDragged(1000);
    QTRY_COMPARE(SettingEditorBar::getLeftAreaWidth(), 500.0);
    Q_EMIT body->rightDragged(1000);
    QTRY_COMPARE(SettingEditorBar::getRightAreaWidth(), 200.0);
    // A double click goes back to the default of 210, whatever width was stored before.
    Q_EMIT body->leftHandle()->doubleTapped();
    QTRY_COMPARE(SettingEditorBar::getLeftAreaWidth(), 210.0);
    Q_EMIT body->rightDragged(-1000);
    QTRY_COMPARE(SettingEditorBar::getRightAreaWidth(), 500.0);
    QTRY_COMPARE(body->rightArea()->width(), 500);
    Q_EMIT body->rightHandle()->doubleTapped();
    QTRY_COMPARE(SettingEditorBar::getRightAreaWidth(), 210.0);
    // Toggling the shown panel hides the area and its handle.
    await(EditorPageDesktop::toggleRightArea(EditorRightAreaType::Theme));
    QTRY_VERIFY(!body->rightArea()->isVisible());
    QVERIFY(!body->rightHandle()->isVisible());
}

void TestEditorPageDesktop::shelfCommandLeavesAndReleasesTheBook()
{
    openBook();
    // Watches the logic through its destruction: leaving the page must also release the book's
    // logic, not merely hide the page.
    const QPointer<BookLogic> logic = m_f->logic();
    QWidget *shelf = m_f->page()->findChild<QWidget *>(QStringLiteral("editorTitleShelf"));
    QVERIFY(shelf);
    click(shelf, shelf->rect().center());
    EditorFixture::settle();
    QTRY_VERIFY(!m_f->page());
    QTRY_VERIFY(!logic);
}

void TestEditorPageDesktop::weightStepsDrawMoreInk_data()
{
    QTest::addColumn<QString>("family");
    QTest::newRow("default font") << QString();
    // Regular and bold faces only, like the default.
    QTest::newRow("serif") << QStringLiteral("Noto Serif CJK SC");
    // One face for every weight.
    QTest::newRow("single face") << QStringLiteral("WenQuanYi Zen Hei");
}

// Each of the four weight steps, "略细" to "粗体", puts more ink on the page than the step before it, by a share
// the eye sees, with the default font and with families of other faces.
void TestEditorPageDesktop::weightStepsDrawMoreInk()
{
    QFETCH(QString, family);
    // Qt quietly substitutes another font for a missing family, so the row would measure the wrong
    // faces. It is skipped instead.
    if (!family.isEmpty() && !QFontDatabase::families().contains(family))
        QSKIP("the family is not installed");
    await(SettingUtils::editorFontFamily().setValue(family));
    await(FontSettingUtils::initEditorFontFamily());
    const Article chapter = m_f->small.chapters[4];
    await(ArticleHelper::updateText(chapter.id,
        QStringLiteral("　　夜雨落在青石板上，檐下的灯笼被风吹得摇晃。她推开木门，看见院子里的梅花已经开了，"
                       "香气混着潮湿的泥土味，一阵一阵地飘进屋里。\n　　远处传来更鼓声，城里的人大多睡了。")));
    openBook();
    // Reads the chapter from the store again, because the local copy still holds the text from
    // before updateText().
    m_f->logic()->openTabPage(*EditorFixture::stored<Article>(chapter.id), false);
    EditorFixture::settle();
    auto *edit = qobject_cast<OvPlainTextEdit *>(bodyEdit(chapter.id));
    QVERIFY(edit);

    const QList<OvFontWeight> steps{
        OvFontWeight::SlightlyThin, OvFontWeight::Normal, OvFontWeight::SlightlyBold, OvFontWeight::Bold};
    QList<qint64> inks;
    // The same widget draws the same text at each step, so a difference in ink comes from the
    // weight setting.
    for (const OvFontWeight step : steps) {
        await(SettingUtils::ovFontWeight().setValue(step));
        EditorFixture::settle();
        const QImage picture = edit->viewport()->grab().toImage();
        // The file name holds the first word of the family in lower case, or "default", and the
        // number of the step, so the rows do not overwrite each other's pictures.
        m_f->savePicture(edit->viewport(),
            QStringLiteral("weight_%1_%2.png")
                .arg(family.isEmpty() ? QStringLiteral("default") : family.section(u' ', 0, 0).toLower())
                .arg(int(step)));
        inks << inkOf(picture);
    }
    QStringList shown;
    for (const qint64 ink : inks)
        shown << QString::number(ink);
    // Starts at 1, as the first step has none before it. The comparison stays in whole numbers:
    // after 1000, an ink of 1040 fails and 1041 passes. On failure the message lists the sums of
    // all the steps.
    for (qsizetype i = 1; i < inks.size(); ++i) {
        // At least 4 % more than the step before.
        QVERIFY2(inks[i] * 100 > inks[i - 1] * 104, qPrintable(shown.join(u' ')));
    }
}

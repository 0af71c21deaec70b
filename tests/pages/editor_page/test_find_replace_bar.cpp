/*
 * Drives the find and replace bar of the editing screen with key clicks, input method commits and
 * mouse clicks, then checks its counter, the caret, the focus and the stored text. Tests get their
 * tab from openWithText, or start the page themselves, before they touch the bar, because bar(),
 * button() and counter() search inside the open page. The same state is read from several sides:
 * the bar's fields, the find bar logic, the tab's controllers and the stored chapter. Checks with
 * QTRY wait for the event loop to bring the value, while a plain QCOMPARE demands that it is
 * already there.
 */
#include "test_find_replace_bar.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QTest>

#include "core/setting/setting_utils.h"
#include "editor_fixture.h"
#include "pages/book_page/book_page.h"
#include "pages/book_page/find_bar_logic.h"
#include "pages/book_page/tag_logic.h"
#include "pages/editor_page/find_replace_bar.h"
#include "pages/editor_page/ov_editor.h"
#include "widgets/ov_text_field/ov_plain_text_edit.h"
#include "widgets/ov_text_field/ov_text_editing_controller.h"
#include "widgets/ov_text_field/ov_text_field.h"

TestFindReplaceBar::TestFindReplaceBar() = default;
// Constructor and destructor are defined here, not in the header, because the header only
// forward-declares EditorFixture and the unique_ptr needs the complete type to delete it.
TestFindReplaceBar::~TestFindReplaceBar() = default;

// Qt Test calls this before each test function and again before each data row, so every row starts
// with its own fixture and no text, tab or bar state carries over.
void TestFindReplaceBar::init()
{
    m_f = std::make_unique<EditorFixture>();
}

// Runs after a failed test too. Two of the tests switch the theme to dark, so light is put back
// here, once the fixture is gone, and the next test doesn't depend on which one ran before it.
void TestFindReplaceBar::cleanup()
{
    m_f.reset();
    await(SettingUtils::themeMode().setValue(ThemeMode::Light));
}

// Stores the text in the fifth chapter before the page starts, then opens that chapter as the
// current tab and returns its logic. Callers that use the tab check the result or go straight on
// with it, so the chapter has to be the current one on return.
TagLogic *TestFindReplaceBar::openWithText(const QString &text)
{
    const Article chapter = m_f->small.chapters[4];
    await(ArticleHelper::updateText(chapter.id, text));
    await(BookPage::start(m_f->small.book.id));
    // QTRY_VERIFY contains a plain return on failure, which wouldn't compile in a function that
    // returns a pointer; the lambda gives it a void function to return from.
    [&] { QTRY_VERIFY(m_f->logic()); }();
    // The row is read again from the store because the local copy was taken before updateText and
    // still carries the old text.
    m_f->logic()->openTabPage(*EditorFixture::stored<Article>(chapter.id), false);
    EditorFixture::settle();
    return m_f->logic()->curTagLogic().value();
}

// The tab's body with the keyboard focus, or null where the tab shows no editor or the body does not take the focus.
OvPlainTextEdit *TestFindReplaceBar::focusBody(TagLogic *tab)
{
    // The object name ends in the article's id, so the right editor is found even when several
    // tabs are open.
    auto *editor = m_f->page()->findChild<OvEditor *>(QStringLiteral("ovEditor_") + tab->articleId());
    if (!editor)
        return nullptr;
    OvPlainTextEdit *text = editor->textField()->edit();
    text->setFocus();
    // Focus may arrive only after the window has become active, so this waits for it and turns a
    // timeout into null, which callers check with QVERIFY.
    return QTest::qWaitFor([text] { return text->hasFocus(); }) ? text : nullptr;
}

// Looked up afresh on each call, never kept, so no pointer outlives the page. The page must be
// open when this is called.
FindReplaceBar *TestFindReplaceBar::bar() const
{
    return m_f->page()->findChild<FindReplaceBar *>();
}

// Finds by object name whether or not the widget is visible, which lets tests assert that a button
// exists but is hidden.
QWidget *TestFindReplaceBar::button(const QString &name) const
{
    return bar()->findChild<QWidget *>(name);
}

QString TestFindReplaceBar::counter() const
{
    auto *label = bar()->findChild<QLabel *>(QStringLiteral("findCounter"));
    return label ? label->text() : QStringLiteral("<none>");
}

void TestFindReplaceBar::typingFindsInTheCurrentTabAndCounts()
{
    TagLogic *tab = openWithText(QStringLiteral("abab ab"));
    QVERIFY(tab);
    QVERIFY(!bar()->isVisible());
    m_f->logic()->findBarLogic()->show();
    QTRY_VERIFY(bar()->isVisible() && bar()->findField());
    QTRY_VERIFY(bar()->findField()->edit()->hasFocus());
    // Typed key by key into the field; the two comparisons that follow don't wait, so the word
    // must have reached both the find bar logic and the tab's controller by the time the last key
    // is handled.
    QTest::keyClicks(bar()->findField()->edit(), QStringLiteral("ab"));
    QCOMPARE(m_f->logic()->findBarLogic()->findText().value(), QStringLiteral("ab"));
    QCOMPARE(tab->textController()->findText(), QStringLiteral("ab"));
    // "abab ab" holds "ab" at positions 0, 2 and 5, adjacent matches counting separately, hence
    // three.
    QTRY_COMPARE(counter(), QStringLiteral("1/3"));
    QTest::mouseClick(button(QStringLiteral("findNext")), Qt::LeftButton);
    QTRY_COMPARE(counter(), QStringLiteral("2/3"));
    // Two steps back from 2/3 go to 1/3 and then round the start to 3/3, so this covers the
    // wrap-around.
    QTest::mouseClick(button(QStringLiteral("findPrev")), Qt::LeftButton);
    QTest::mouseClick(button(QStringLiteral("findPrev")), Qt::LeftButton);
    QTRY_COMPARE(counter(), QStringLiteral("3/3"));
    // No replace row until its switch is on.
    QVERIFY(!button(QStringLiteral("replaceSingle"))->isVisible());
}

void TestFindReplaceBar::replaceButtonsActOnTheCurrentTab()
{
    // Three equal matches let the steps be told apart: the single replace changes the first one
    // only, and the chapter replace then changes the remaining two, which leaves nothing to find.
    TagLogic *tab = openWithText(QStringLiteral("ab ab ab"));
    m_f->logic()->findBarLogic()->show();
    QTRY_VERIFY(bar()->isVisible());
    QTest::mouseClick(button(QStringLiteral("findToggleReplace")), Qt::LeftButton);
    QTRY_VERIFY(button(QStringLiteral("replaceSingle"))->isVisible());
    QCOMPARE(button(QStringLiteral("replaceSingle"))->size(), QSize(48, 26));
    QCOMPARE(button(QStringLiteral("replaceArticle"))->size(), QSize(56, 26));
    QTest::keyClicks(bar()->findField()->edit(), QStringLiteral("ab"));
    QTest::keyClicks(bar()->replaceField()->edit(), QStringLiteral("cd"));
    QCOMPARE(m_f->logic()->findBarLogic()->replaceText().value(), QStringLiteral("cd"));
    QTRY_COMPARE(counter(), QStringLiteral("1/3"));

    QTest::mouseClick(button(QStringLiteral("replaceSingle")), Qt::LeftButton);
    QTRY_COMPARE(EditorFixture::storedText(tab->articleId()), QStringLiteral("cd ab ab"));
    QTest::mouseClick(button(QStringLiteral("replaceArticle")), Qt::LeftButton);
    QTRY_COMPARE(EditorFixture::storedText(tab->articleId()), QStringLiteral("cd cd cd"));
    QTRY_COMPARE(counter(), QStringLiteral("0/0"));
    // One step undoes the whole replace.
    tab->undo();
    QTRY_COMPARE(EditorFixture::storedText(tab->articleId()), QStringLiteral("cd ab ab"));
}

// Confirmed, the replacement in the whole book stores the new texts and closes the editing screen with its tabs.
void TestFindReplaceBar::wholeBookReplaceClosesTheScreen()
{
    TagLogic *tab = openWithText(QStringLiteral("ab ab"));
    // The id is copied now because the tab goes away with the screen, while the stored text is
    // still compared at the end.
    const QString id = tab->articleId();
    m_f->logic()->findBarLogic()->isShowReplace().set(true);
    m_f->logic()->findBarLogic()->show();
    QTRY_VERIFY(bar()->isVisible() && bar()->replaceField()->isVisible());
    QTest::keyClicks(bar()->findField()->edit(), QStringLiteral("ab"));
    QTest::keyClicks(bar()->replaceField()->edit(), QStringLiteral("cd"));
    // The answer has to be queued before the click, since the replacement in the whole book asks
    // for confirmation first.
    m_f->ui.bridge().confirmAnswers = {true};
    QTest::mouseClick(button(QStringLiteral("replaceBook")), Qt::LeftButton);
    QTRY_VERIFY(m_f->ui.log().contains(QStringLiteral("toast:") + BookLogic::replaceBookDone));
    QTRY_VERIFY(!m_f->page());
    QTRY_VERIFY(!m_f->logic());
    QCOMPARE(EditorFixture::storedText(id), QStringLiteral("cd cd"));
}

// Closing must clear three places: the find word and the replacement in the find bar logic, and
// the word the tab's controller uses for its marks. A word left in the controller would keep
// matches marked with no bar on screen.
void TestFindReplaceBar::closingEmptiesTheFieldsAndTheMarks()
{
    TagLogic *tab = openWithText(QStringLiteral("ab ab"));
    m_f->logic()->findBarLogic()->isShowReplace().set(true);
    m_f->logic()->findBarLogic()->show();
    QTRY_VERIFY(bar()->isVisible() && bar()->replaceField()->isVisible());
    QTest::keyClicks(bar()->findField()->edit(), QStringLiteral("ab"));
    QTest::keyClicks(bar()->replaceField()->edit(), QStringLiteral("x"));
    QTRY_COMPARE(counter(), QStringLiteral("1/2"));
    QTest::mouseClick(button(QStringLiteral("findClose")), Qt::LeftButton);
    QTRY_VERIFY(!bar()->isVisible());
    QCOMPARE(m_f->logic()->findBarLogic()->findText().value(), QString());
    QCOMPARE(m_f->logic()->findBarLogic()->replaceText().value(), QString());
    QCOMPARE(tab->textController()->findText(), QString());
    // Opened again, the fields are empty and the replace row kept its state.
    m_f->logic()->findBarLogic()->show();
    QTRY_VERIFY(bar()->isVisible() && bar()->replaceField()->isVisible());
    QCOMPARE(bar()->findField()->controller()->text(), QString());
    QCOMPARE(bar()->replaceField()->controller()->text(), QString());
}

void TestFindReplaceBar::closingGivesTheKeysBackToTheText_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("close");
    // Where the caret stands once the bar has closed; -1: where it stood when the bar opened.
    QTest::addColumn<int>("caret");
    // The same body is written again in the test itself. Change both together, since the caret
    // positions are computed from this copy.
    const QString body = QStringLiteral("　　灯下读书。\n\n　　雪落无声，灯花一闪。");
    // "灯花" starts at index 16, counting the indents and the two line breaks, so the caret after
    // the match is 18. The "灯" at index 2 is followed by another character and is no match.
    const int afterLamp = int(body.indexOf(QStringLiteral("灯花"))) + 2;
    QTest::newRow("escape after a match in the body") << "灯花"
                                                      << "escape" << afterLamp;
    QTest::newRow("cross after a match in the body") << "灯花"
                                                     << "cross" << afterLamp;
    QTest::newRow("escape without a match") << "无月"
                                            << "escape" << -1;
    // "雪夜" occurs in the title the test sets but not in the body, so there is a current match and
    // still no place in the body to move the caret to; it stays where it was.
    QTest::newRow("cross after a match in the title") << "雪夜"
                                                      << "cross" << -1;
    QTest::newRow("title bar button after a match in the body") << "灯花"
                                                                << "title bar" << afterLamp;
}

// Hiding the find field that has the focus handed it on to the chapter's title, so the next key renamed the chapter:
// the focus goes back to the body, the caret after the current match or where the writer left it.
void TestFindReplaceBar::closingGivesTheKeysBackToTheText()
{
    QFETCH(QString, word);
    QFETCH(QString, close);
    QFETCH(int, caret);
    const QString body = QStringLiteral("　　灯下读书。\n\n　　雪落无声，灯花一闪。");
    const QString title = QStringLiteral("第1章 雪夜");
    // The title is stored before the page opens, so the tab loads it. It is compared again at the
    // end, in the controller and in the store, to catch a key that went to the title.
    await(ArticleHelper::updateTitle(m_f->small.chapters[4].id, title));
    TagLogic *tab = openWithText(body);
    OvPlainTextEdit *text = focusBody(tab);
    QVERIFY(text);
    // Position 3 lies between the first two characters after the indent, away from both ends of
    // the text and from the match, so a caret that was reset or moved by mistake shows up.
    tab->textController()->setSelection(3, 3);
    if (caret < 0)
        caret = 3;

    QTest::keyClick(text, Qt::Key_F, Qt::ControlModifier);
    QTRY_VERIFY(bar()->isVisible() && bar()->findField()->edit()->hasFocus());
    // The words are Chinese, which QTest's key clicks can't type, so they are committed the way an
    // input method does it.
    QInputMethodEvent typed;
    typed.setCommitString(word);
    QApplication::sendEvent(bar()->findField()->edit(), &typed);
    // Closing before the search has a current match would test the wrong case, so this waits for
    // one. "无月" is found nowhere and skips the wait.
    QTRY_VERIFY(tab->findIndex().value() >= 0 || word == QStringLiteral("无月"));
    // Three ways to close the bar: Escape in the find field, the bar's own cross, and the find
    // button in the title bar, which closes the bar when it is open.
    if (close == QLatin1String("escape"))
        QTest::keyClick(bar()->findField()->edit(), Qt::Key_Escape);
    else if (close == QLatin1String("cross"))
        QTest::mouseClick(button(QStringLiteral("findClose")), Qt::LeftButton);
    else
        QTest::mouseClick(m_f->page()->findChild<QWidget *>(QStringLiteral("editorTitleFind")), Qt::LeftButton);
    QTRY_VERIFY(!bar()->isVisible());

    // Doesn't wait: the focus must already be on the body when the bar is hidden, as the writer's
    // next key may follow at once. On failure the message names the widget that has it.
    QVERIFY2(text->hasFocus(),
        qPrintable(
            QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QStringLiteral("no focus")));
    QCOMPARE(tab->textController()->value().start(), caret);
    QCOMPARE(tab->textController()->value().end(), caret);
    // Sent to whatever widget has the focus, not to the body directly, so that a key going astray
    // would change the wrong text and fail the comparisons below.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("x"));
    QString expected = body;
    expected.insert(caret, u'x');
    QCOMPARE(EditorFixture::storedText(tab->articleId()), expected);
    QCOMPARE(tab->titleController()->text(), title);
    QCOMPARE(EditorFixture::stored<Article>(tab->articleId())->name, title);
}

void TestFindReplaceBar::closingAfterReplacingTheChapterShowsTheCaret_data()
{
    QTest::addColumn<int>("paragraph");
    QTest::addColumn<bool>("replaceAll");
    QTest::newRow("caret in the first paragraph") << 0 << true;
    QTest::newRow("caret in paragraph 20") << 20 << true;
    QTest::newRow("caret in the last paragraph") << 40 << true;
    QTest::newRow("no replacement, the last word found nowhere") << 20 << false;
}

// 替换全文 in a chapter of 41 paragraphs, the view moved to the matches meanwhile: once the bar closes, the caret
// stands where the writer left it (moved along by the replacements before it) and the view shows it. So too when the
// bar closes over a word found nowhere after the view went through the matches of another.
void TestFindReplaceBar::closingAfterReplacingTheChapterShowsTheCaret()
{
    QFETCH(int, paragraph);
    QFETCH(bool, replaceAll);
    QStringList paragraphs;
    // Each paragraph holds "灯下" exactly once, which makes 41 matches, and the twelve repeated
    // sentences make the chapter long enough that a far match is out of view.
    for (int i = 0; i < 41; ++i)
        paragraphs << QStringLiteral("　　第%1段，灯下读书，").arg(i) + QStringLiteral("窗外雪落无声。").repeated(12);
    const QString body = paragraphs.join(u'\n');
    TagLogic *tab = openWithText(body);
    OvPlainTextEdit *text = focusBody(tab);
    QVERIFY(text);
    // After the paragraph's "灯下".
    const QString start = QStringLiteral("第%1段，灯下").arg(paragraph);
    // The leading "第" keeps the search exact: "第0段" isn't found inside "第20段". The caret ends up
    // right behind this paragraph's own match.
    const int caret = int(body.indexOf(start) + start.size());
    tab->textController()->setSelection(caret, caret);

    QTest::keyClick(text, Qt::Key_F, Qt::ControlModifier);
    QTRY_VERIFY(bar()->isVisible() && bar()->findField()->edit()->hasFocus());
    QTest::mouseClick(button(QStringLiteral("findToggleReplace")), Qt::LeftButton);
    QTRY_VERIFY(bar()->replaceField()->isVisible());
    for (const auto &[field, word] : {std::pair(bar()->findField(), QStringLiteral("灯下")),
             std::pair(bar()->replaceField(), QStringLiteral("烛光之下"))}) {
        QInputMethodEvent typed;
        typed.setCommitString(word);
        QApplication::sendEvent(field->edit(), &typed);
    }
    // The first step back from 1/41 wraps to 41/41 and the other 29 lead down to 12/41, the match
    // in paragraph 11, which is none of the caret's paragraphs.
    QTRY_COMPARE(counter(), QStringLiteral("1/41"));
    // The view goes to a match far from the caret.
    for (int i = 0; i < 30; ++i)
        QTest::mouseClick(button(QStringLiteral("findPrev")), Qt::LeftButton);
    QTRY_COMPARE(counter(), QStringLiteral("12/41"));
    QString replaced = body;
    if (replaceAll) {
        QTest::mouseClick(button(QStringLiteral("replaceArticle")), Qt::LeftButton);
        replaced.replace(QStringLiteral("灯下"), QStringLiteral("烛光之下"));
        QTRY_COMPARE(tab->textController()->text(), replaced);
    } else {
        // setText replaces the word in the field, where a commit would add to it, and the User
        // origin marks the change as the writer's own edit.
        bar()->findField()->controller()->setText(QStringLiteral("无月"), OvTextEditingController::Origin::User);
        QTRY_COMPARE(counter(), QStringLiteral("0/0"));
    }
    // Escape is sent to the replace field here, so both fields are covered as places to close
    // from.
    QTest::keyClick(bar()->replaceField()->edit(), Qt::Key_Escape);
    QTRY_VERIFY(!bar()->isVisible());

    QTRY_VERIFY(text->hasFocus());
    // Every replacement turns two characters into four. The matches up to and including the
    // caret's own paragraph lie before it, so it moves by 2 * (paragraph + 1): 2 for paragraph 0,
    // 42 for paragraph 20, 82 for paragraph 40.
    const int moved = replaceAll ? caret + 2 * (paragraph + 1) : caret;
    QCOMPARE(tab->textController()->value().start(), moved);
    QCOMPARE(tab->textController()->value().end(), moved);
    // cursorRect is in viewport coordinates, so it can be compared with the viewport's rectangle
    // directly. The wait allows for scrolling that comes after the focus.
    QTRY_VERIFY2(text->viewport()->rect().contains(text->cursorRect().center()),
        qPrintable(QStringLiteral("caret at %1,%2 in a view of %3")
                       .arg(text->cursorRect().center().x())
                       .arg(text->cursorRect().center().y())
                       .arg(text->viewport()->height())));
    EditorFixture::settle();
    // Both numbers are needed in the name, because paragraph 20 appears in two rows that differ
    // only in replaceAll.
    m_f->savePicture(m_f->window->window(), QStringLiteral("find_closed_%1_%2.png").arg(paragraph).arg(replaceAll));
    await(SettingUtils::themeMode().setValue(ThemeMode::Dark));
    EditorFixture::settle();
    m_f->savePicture(
        m_f->window->window(), QStringLiteral("find_closed_%1_%2_dark.png").arg(paragraph).arg(replaceAll));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("x"));
    QCOMPARE(EditorFixture::storedText(tab->articleId()), QString(replaced).insert(moved, u'x'));
}

void TestFindReplaceBar::searchHandOverShowsTheWordInTheBar()
{
    const Article chapter = m_f->small.chapters[2];
    // The first two characters of the chapter serve as the search word. The expected 1/1 holds
    // only while the fixture's chapter contains them once.
    const QString key = chapter.text.left(2);
    await(BookPage::start(m_f->small.book.id, chapter.id, key));
    QTRY_VERIFY(m_f->page());
    QTRY_VERIFY(bar()->isVisible() && bar()->findField());
    QCOMPARE(bar()->findField()->controller()->text(), key);
    QTRY_COMPARE(counter(), QStringLiteral("1/1"));
}

void TestFindReplaceBar::counterFollowsTextTheProgramWrites_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    // The re-formatting drops the space inside the word, so it is found no more.
    QTest::newRow("re-formatted") << "compose"
                                  << "1/1"
                                  << "0/0";
    // The stored text replaced in the whole book, or come newer from the server, taken over by the tab.
    QTest::newRow("taken over without the word") << "without"
                                                 << "1/1"
                                                 << "0/0";
    QTest::newRow("taken over with the word twice") << "twice"
                                                    << "1/1"
                                                    << "1/2";
}

void TestFindReplaceBar::counterFollowsTextTheProgramWrites()
{
    QFETCH(QString, how);
    QFETCH(QString, before);
    QFETCH(QString, after);
    const QString word = QStringLiteral("夜 雨");
    TagLogic *tab = openWithText(QStringLiteral("　　窗外夜 雨未停。"));
    m_f->logic()->findBarLogic()->show();
    QTRY_VERIFY(bar()->isVisible() && bar()->findField());
    // Set in the find bar logic instead of typed, so this also needs the path from the logic to
    // the tab's search and the counter.
    m_f->logic()->findBarLogic()->findText().set(word);
    QTRY_COMPARE(counter(), before);
    const QString name = QStringLiteral("find_counter_%1_").arg(how);
    m_f->savePicture(bar(), name + QStringLiteral("before.png"));

    if (how == QLatin1String("compose")) {
        tab->smartCompose();
    } else {
        // Starts from the tab's current row and changes only the text, so id and title stay those
        // of the open chapter.
        Article row = tab->articleRow();
        row.text = how == QLatin1String("twice") ? QStringLiteral("夜 雨，夜 雨。") : QStringLiteral("　　窗外晴了。");
        tab->takeOver(row);
    }
    QTRY_COMPARE(counter(), after);
    // The part after the slash is the total, so "1/2" must go with two entries in the tab's list.
    // This catches a counter that is right while the marks are stale.
    QCOMPARE(tab->findList().size(), qsizetype(after.section(u'/', 1).toInt()));
    m_f->savePicture(bar(), name + QStringLiteral("after.png"));
}

void TestFindReplaceBar::screenshotsInLightAndDark()
{
    const QString text
        = QStringLiteral("\u3000\u3000她说：“明天的风会停。”他看着远处的山，山上的雪还没有化。\n\u3000\u3000"
                         "风停了的时候，城里的灯一盏一盏亮起来，像是有人在数着什么。");
    openWithText(text);
    // Opening another chapter and coming back puts two tabs in the picture, and lets the build
    // count at the end also show that switching tabs kept the first editor.
    m_f->logic()->openTabPage(m_f->small.chapters[0], false);
    m_f->logic()->openTabPage(m_f->small.chapters[4], false);
    m_f->logic()->findBarLogic()->show();
    QTRY_VERIFY(bar()->isVisible() && bar()->findField());
    m_f->logic()->findBarLogic()->findText().set(QStringLiteral("的"));
    // "的" occurs three times in the first paragraph and twice in the second; changing the sample
    // text changes this total.
    QTRY_COMPARE(counter(), QStringLiteral("1/5"));
    EditorFixture::settle();
    m_f->savePicture(m_f->window->window(), QStringLiteral("editor_find_light.png"));
    await(SettingUtils::themeMode().setValue(ThemeMode::Dark));
    EditorFixture::settle();
    m_f->savePicture(m_f->window->window(), QStringLiteral("editor_find_dark.png"));
    // The look changed in place: the open editor was not rebuilt.
    QVERIFY(
        m_f->page()->findChild<OvEditor *>(QStringLiteral("ovEditor_") + m_f->small.chapters[4].id)->buildCount() == 1);
}

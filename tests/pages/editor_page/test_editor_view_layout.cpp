/*
 * Checks how a chapter is laid out, scrolled and ruled, largely by reading pixels from pictures of
 * the editor. openChapter() stores a text and opens it in a tab, shot() grabs the settled editor,
 * and columnOf(), inkPerRow() and bands() turn the picture into the rows that hold lines of text.
 * These rows are then compared with the line pitch, the scroll position or the caret that the
 * widgets report. Because the numbers depend on font and layout settings, init() fixes the font
 * and cleanup() restores the settings for the next test.
 */
#include "test_editor_view_layout.h"

#include <cmath>

#include <QInputMethodEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QWheelEvent>

#include "core/setting/setting_editor_layout.h"
#include "core/setting/setting_utils.h"
#include "desktop/editor_page_desktop_tab_views.h"
#include "editor_fixture.h"
#include "pages/book_page/book_page.h"
#include "pages/book_page/find_bar_logic.h"
#include "pages/book_page/tag_logic.h"
#include "pages/editor_page/ov_editor.h"
#include "widgets/kit_test_utils.h"
#include "widgets/ov_text_field/ov_plain_text_edit.h"
#include "widgets/ov_text_field/ov_text_editing_controller.h"
#include "widgets/ov_text_field/ov_text_field.h"

namespace {

// Chinese prose: paragraphs of two to five sentences, each opened by two ideographic spaces.
QString prose(int characters)
{
    // None of the sentences holds the word 灯塔, so tests can append it and know where in the body
    // it will be found.
    static const QStringList sentences{
        QStringLiteral("夜雨敲着窗棂，灯芯爆了一下，屋里忽明忽暗。"),
        QStringLiteral("他把信折好塞进袖中，起身推门，院里的青石板早已湿透。"),
        QStringLiteral("远处传来几声犬吠，随即又被雨声吞没了。"),
        QStringLiteral("老掌柜咳嗽着从柜台后探出头来，问他今夜还走不走。"),
        QStringLiteral("江面上只剩一盏孤灯随波起伏，像一只不肯合上的眼睛。"),
        QStringLiteral("她没有回答，只是把伞往他那边又偏了偏。"),
    };
    QString text;
    // Adds whole paragraphs until there is enough text, so the last one usually overshoots and is
    // cut off at the end.
    for (int i = 0; text.size() < characters; ++i) {
        if (!text.isEmpty())
            text += u'\n';
        text += QStringLiteral("　　");
        // Paragraph i has 2 + i % 4 sentences, that is 2, 3, 4, 5 and then 2 again, and starts at
        // sentence i * 5 % 6: 0, then 5, then 4. Neighbours therefore differ, yet the same length
        // gives the same text on every run.
        for (int k = 0; k < 2 + i % 4; ++k)
            text += sentences.at((i * 5 + k) % sentences.size());
    }
    // Exactly the requested number of characters, even if that ends in the middle of a sentence.
    return text.left(characters);
}

// The ground of each row is read at the editor's left edge, where no text is drawn; a pixel far from it is ink.
bool isInk(QRgb pixel, QRgb ground)
{
    // Sums the differences of the three channels, from 0 to 765. A grey 54 away in each channel
    // gives 162 and is ink; 53 gives 159 and is not, so faint edges of glyphs drop out.
    return std::abs(qRed(pixel) - qRed(ground)) + std::abs(qGreen(pixel) - qGreen(ground))
        + std::abs(qBlue(pixel) - qBlue(ground))
        > 160;
}

// For each row of the image: how many of its pixels inside `area` are ink.
QList<int> inkPerRow(const QImage &image, const QRect &area)
{
    // One entry per image row, so an index is a y in the image; rows outside the area stay 0.
    QList<int> counts(image.height(), 0);
    // Only the rows are clamped to the image. The columns must already lie inside it, as those
    // from columnOf() do, and one image pixel is taken for one editor coordinate.
    for (int y = qMax(0, area.top()); y <= qMin(area.bottom(), image.height() - 1); ++y) {
        const QRgb ground = image.pixel(2, y);
        for (int x = area.left(); x <= area.right(); ++x)
            counts[y] += isInk(image.pixel(x, y), ground) ? 1 : 0;
    }
    return counts;
}

// A character committed by the input method, as typing Chinese does.
void commit(QWidget *target, const QString &text)
{
    // The event has a commit string and no preedit text, so the characters go in at once with no
    // composition left open.
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(target, &event);
}

// Runs of consecutive rows whose count passes `least`, as [first, last] pairs.
QList<std::pair<int, int>> bands(const QList<int> &rows, int least = 1)
{
    // With counts 0, 3, 2, 0, 5 and a least of 1 the result is [1, 2] and [4, 4]. A count equal to
    // `least` is enough, and an empty list means no row reached it.
    QList<std::pair<int, int>> out;
    for (int y = 0; y < rows.size(); ++y) {
        if (rows[y] < least)
            continue;
        // The row directly follows the last run, so that run grows; after a gap a new one starts.
        if (!out.isEmpty() && out.last().second == y - 1)
            out.last().second = y;
        else
            out.append({y, y});
    }
    return out;
}

// The body's text column in the editor's coordinates: the viewport without the document's margin.
QRect columnOf(OvEditor *editor)
{
    OvPlainTextEdit *edit = editor->textField()->edit();
    const int margin = int(edit->document()->documentMargin());
    const QRect viewport(edit->viewport()->mapTo(editor, QPoint(0, 0)), edit->viewport()->size());
    // The margin comes off left and right only. Cutting to the editor's rectangle keeps the area
    // inside the grabbed picture even where the viewport reaches past the editor.
    return viewport.adjusted(margin, 0, -margin, 0).intersected(editor->rect());
}

// Sends one event per notch to the widget's centre. 120 is the standard angle delta of one notch;
// positive counts scroll up and negative ones down.
void wheel(QWidget *target, int notches)
{
    for (int i = 0; i < std::abs(notches); ++i) {
        const QPointF at(target->width() / 2.0, target->height() / 2.0);
        QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, notches > 0 ? 120 : -120), Qt::NoButton,
            Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &event);
    }
}

// True while no row of the title lies inside the editor's view.
bool titleOutOfView(OvEditor *editor)
{
    // QRect's bottom is top + height - 1: a title 40 high at -40 ends at -1 and is out, while at
    // -39 it ends at 0 and still shows one row. A missing or hidden title counts as out too.
    const OvTextField *title = editor->titleField();
    return !title || !title->isVisible() || title->geometry().bottom() < 0;
}

} // namespace

TestEditorViewLayout::TestEditorViewLayout() = default;
TestEditorViewLayout::~TestEditorViewLayout() = default;

void TestEditorViewLayout::init()
{
    // Set before the fixture is built, so its widgets are made with the font that the measured
    // rows depend on.
    KitTest::useFixedFont();
    m_f = std::make_unique<EditorFixture>();
}

void TestEditorViewLayout::cleanup()
{
    // The fixture is dropped first, and the settings are restored after it.
    m_f.reset();
    await(SettingEditorLayoutBottomSafeDistance::setValue(SettingEditorLayoutBottomSafeDistance::defValue));
    await(SettingUtils::editorRightAreaType().setValue(EditorRightAreaType::Hide));
    // These values are taken for granted elsewhere: lineHeightIsTheFontSizeTimesTheSpacing()
    // computes with a size of 16 and does not set it.
    await(SettingUtils::editorFontSize().setValue(16));
    await(SettingUtils::editorLayoutRowSpacing().setValue(18));
    await(SettingUtils::editorRowLineShow().setValue(false));
    await(SettingUtils::editorRowLineCenter().setValue(true));
    await(SettingUtils::editorRowLineWidth().setValue(2));
    await(SettingUtils::editorRowLineOpacity().setValue(0.3));
}

// Stores the text first and opens the chapter second, since the tab is filled from the stored
// article. The book is opened on the first call of a test, and later calls add tabs to the same
// page. It returns when the editor is visible and holds the whole text.
OvEditor *TestEditorViewLayout::openChapter(int index, const QString &text)
{
    const Article chapter = m_f->small.chapters[index];
    await(ArticleHelper::updateText(chapter.id, text));
    if (!m_f->page()) {
        await(BookPage::start(m_f->small.book.id));
        // QTRY_VERIFY contains a plain return, which does not compile in a function that returns a
        // pointer, so it is wrapped in a lambda returning nothing.
        [&] { QTRY_VERIFY(m_f->page() && m_f->logic()); }();
        EditorFixture::settle();
    }
    // The article is read again from the store, because the copy in the fixture still has its
    // former text.
    m_f->logic()->openTabPage(*EditorFixture::stored<Article>(chapter.id), false);
    OvEditor *editor = nullptr;
    [&] {
        // The lookup is repeated on each try, as the editor may not exist yet; comparing the text
        // last makes sure that loading has finished.
        QTRY_VERIFY((editor = m_f->page()->findChild<OvEditor *>(QStringLiteral("ovEditor_") + chapter.id))
            && editor->isVisible() && editor->textField()->controller()->text() == text);
    }();
    EditorFixture::settle();
    return editor;
}

// Grabs the editor after pending layout is done. The checks use the returned image, and the saved
// file is there to be looked at. RGB32 gives every picture one pixel format, so pixels from two
// shots can be compared directly.
QImage TestEditorViewLayout::shot(OvEditor *editor, const QString &name) const
{
    EditorFixture::settle();
    const QImage image = editor->grab().toImage().convertToFormat(QImage::Format_RGB32);
    image.save(QDir(TestEnv::outputDir(QStringLiteral("editor_page"))).filePath(name + QStringLiteral(".png")));
    return image;
}

// The setting for the blank under the text: none, the default and a large one. Whatever it is, the
// top of the chapter must still fill the view.
void TestEditorViewLayout::textReachesTheBottomOfTheView_data()
{
    QTest::addColumn<double>("safe");
    QTest::newRow("none") << 0.0;
    QTest::newRow("default") << 0.25;
    QTest::newRow("most") << 0.8;
}

void TestEditorViewLayout::textReachesTheBottomOfTheView()
{
    QFETCH(double, safe);
    // Set before the chapter opens, so the first layout already uses it.
    await(SettingEditorLayoutBottomSafeDistance::setValue(safe));
    OvEditor *editor = openChapter(4, prose(8000));
    // Rounded, so a product just under a whole number does not lose one; the tags are 0, 25 and
    // 80.
    const QString tag = QString::number(int(std::lround(safe * 100)));
    const int height = editor->height();
    const qreal pitch = editor->textField()->linePitch();

    // At the top of the chapter the lines run down to the bottom edge, each one whole.
    QList<int> rows = inkPerRow(shot(editor, QStringLiteral("view_bottom_top_") + tag), columnOf(editor));
    QList<std::pair<int, int>> lines = bands(rows);
    QVERIFY(!lines.isEmpty());
    // A line that would not fit whole is left out, which costs up to one pitch, and the blank
    // inside a line adds a little. At a pitch of 26.1 the text must end in the last 39 rows.
    QVERIFY2(lines.last().second >= height - 1.5 * pitch,
        qPrintable(QStringLiteral("text ends at %1 of %2").arg(lines.last().second).arg(height)));
    // Counts the lines that start in the lowest quarter, so a single stray line at the bottom is
    // not enough. For a height of 600 and a pitch of 26.1, 150 / 26.1 gives 5, less one for
    // rounding at the edges: at least 4.
    int quarter = 0;
    for (const auto &[from, to] : lines) {
        if (from >= height * 3 / 4)
            ++quarter;
    }
    QVERIFY2(quarter >= int(height / 4 / pitch) - 1, qPrintable(QString::number(quarter)));
    // All bands but the last: one taller than the pitch would be two lines run together, and one
    // much lower than the font would be a cut line.
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        const int tall = lines[i].second - lines[i].first + 1;
        QVERIFY2(
            tall <= pitch && tall >= 0.6 * editor->textField()->fontPixelSize(), qPrintable(QString::number(tall)));
    }

    // At its end the blank space lies under the last line.
    m_f->logic()->curTagLogic().value()->scrollToBottom();
    rows = inkPerRow(shot(editor, QStringLiteral("view_bottom_end_") + tag), columnOf(editor));
    lines = bands(rows);
    QVERIFY(!lines.isEmpty());
    const double space = SettingEditorLayoutBottomSafeDistance::getRealValue(editor->window()->height());
    // Rows without ink below the last line: with a height of 600 and the last ink in row 449 there
    // are 150.
    const int blank = height - 1 - lines.last().second;
    // One pixel less is allowed for rounding, and up to two pitches more, since the characters do
    // not fill their line and scrolling may stop at whole lines.
    QVERIFY2(blank >= space - 1 && blank <= space + 2 * pitch,
        qPrintable(QStringLiteral("blank %1 for %2").arg(blank).arg(space)));
}

void TestEditorViewLayout::findBarLeavesTheLastParagraphInView()
{
    // Chapter 3 is opened just to measure the height of the view and the line pitch, from which
    // the real text for chapter 4 is built.
    OvEditor *editor = openChapter(3, prose(200));
    // Fills 72 percent of the view: for 600 pixels and a pitch of 26.1 that is 432 / 26.1, so 16
    // lines. The loop makes 15 paragraphs and the closing one is the sixteenth, each short enough
    // for one line.
    const int lines = int(editor->height() * 0.72 / editor->textField()->linePitch());
    QStringList paragraphs;
    for (int i = 0; i < lines - 1; ++i)
        paragraphs << QStringLiteral("　　第%1段，雨还在下。").arg(i + 1);
    paragraphs << QStringLiteral("　　最后一段：灯灭了。");
    const QString text = paragraphs.join(u'\n');
    editor = openChapter(4, text);
    const int before = editor->height();
    m_f->logic()->findBarLogic()->show();
    // The bar takes its room from the editor, so the lower height shows that the new layout is in
    // place.
    QTRY_VERIFY(editor->height() < before);
    EditorFixture::settle();
    const QImage image = shot(editor, QStringLiteral("view_find_bar_short_chapter"));

    OvPlainTextEdit *edit = editor->textField()->edit();
    // The rectangle of the line at the very end of the text, in the viewport's coordinates; the
    // next line moves it into the editor's.
    const QRectF last = edit->lineRect(int(text.size()));
    const QRect shown = QRect(edit->viewport()->mapTo(editor, last.topLeft().toPoint()), last.size().toSize());
    // Both tests are needed: the viewport might reach beyond the editor, and a line inside the
    // first could still be cut off by the second.
    QVERIFY2(edit->viewport()->rect().contains(last.toAlignedRect()) && editor->rect().contains(shown),
        qPrintable(QStringLiteral("last line at %1..%2 of %3").arg(shown.top()).arg(shown.bottom()).arg(before)));
    // Geometry alone does not prove that the line was painted, so the picture must show ink in the
    // first 200 pixels of it.
    const QList<int> rows = inkPerRow(image, QRect(columnOf(editor).left(), shown.top(), 200, shown.height()));
    QVERIFY(std::any_of(rows.begin(), rows.end(), [](int n) { return n > 0; }));
}

void TestEditorViewLayout::typingKeepsTheBlankUnderTheCaret()
{
    OvEditor *editor = openChapter(4, prose(6000));
    const double space = SettingEditorLayoutBottomSafeDistance::getRealValue(editor->window()->height());
    // Starts at the lowest position, where the blank is already open under the last line.
    m_f->logic()->curTagLogic().value()->scrollToBottom();
    OvPlainTextEdit *edit = editor->textField()->edit();
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    OvTextEditingController *controller = editor->textField()->controller();
    const int end = int(controller->text().size());
    // Equal ends make a plain caret, so the first key adds to the text and replaces nothing.
    controller->setSelection(end, end);
    const int start = edit->verticalScrollBar()->value();
    // Every round opens a paragraph and commits one character into it. The caret is checked after
    // each round, so a jump in between is not hidden by a good final position.
    for (int i = 0; i < 12; ++i) {
        QTest::keyClick(edit, Qt::Key_Return);
        commit(edit, QStringLiteral("雨"));
        const QRect caret(edit->viewport()->mapTo(editor, edit->cursorRect().topLeft()), edit->cursorRect().size());
        // For a height of 600 and a blank of 150 the caret may end at row 451 at the lowest, the
        // extra pixel being for rounding.
        QVERIFY2(caret.top() >= 0 && caret.bottom() <= editor->height() - space + 1,
            qPrintable(QStringLiteral("caret %1..%2, blank %3").arg(caret.top()).arg(caret.bottom()).arg(space)));
    }
    // Makes sure the view did scroll; otherwise the caret could have stayed in range without the
    // blank being kept.
    QVERIFY(edit->verticalScrollBar()->value() > start);
    shot(editor, QStringLiteral("view_typing_at_the_end"));
}

// `way` is how the body is scrolled away from its start and `back` is how it returns. The first
// rows all return by the wheel, and the later ones pair some ways down with keys that move up.
void TestEditorViewLayout::titleScrollsWithTheBody_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("back");
    for (const char *way : {"wheel", "page keys", "caret to the end", "find", "find bar closed by escape",
             "find bar closed by its cross", "jump to the end", "scroll bar", "tab switch", "history panel"})
        QTest::newRow(way) << QString::fromLatin1(way) << QStringLiteral("wheel");
    // The keys that move up bring the title back once the body is at its start, as the wheel does.
    QTest::newRow("page keys, back by page up") << QStringLiteral("page keys") << QStringLiteral("page up");
    QTest::newRow("wheel, back by page up") << QStringLiteral("wheel") << QStringLiteral("page up");
    QTest::newRow("caret to the end, back by ctrl+home")
        << QStringLiteral("caret to the end") << QStringLiteral("ctrl+home");
    QTest::newRow("page keys, back by caret up") << QStringLiteral("page keys") << QStringLiteral("caret up");
}

// Scrolls down in the way of the row, checks that the title left with the text, then returns and
// checks that title, body and scroll bar all stand at the top again.
void TestEditorViewLayout::titleScrollsWithTheBody()
{
    QFETCH(QString, way);
    QFETCH(QString, back);
    // Opened first and left unscrolled, so the tab switch below has a second tab whose title must
    // still be in view.
    OvEditor *other = openChapter(3, prose(3000));
    // The searched word is in the closing paragraph, so going to the match in the body means
    // scrolling through the whole chapter.
    const QString text = prose(12000) + QStringLiteral("\n　　灯塔在最后一段。");
    OvEditor *editor = openChapter(4, text);
    TagLogic *tab = m_f->logic()->curTagLogic().value();
    OvPlainTextEdit *edit = editor->textField()->edit();
    QScrollBar *body = edit->verticalScrollBar();
    QVERIFY(editor->titleField() && editor->titleField()->geometry().top() == 0);
    QString name = QStringLiteral("view_title_") + way;
    if (back != QLatin1String("wheel"))
        name += QStringLiteral("_back_by_") + back;
    // The name becomes a file name, so spaces and plus signs turn into underscores: "ctrl+home"
    // ends up as "ctrl_home".
    name.replace(u' ', u'_').replace(u'+', u'_');

    // Shared by the rows that need a scrolled body before their own action, such as a tab switch
    // or an opened panel.
    const auto pageDown = [&] {
        edit->setFocus();
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(edit, Qt::Key_PageDown);
    };
    if (way == QLatin1String("wheel")) {
        wheel(edit->viewport(), -8);
    } else if (way == QLatin1String("page keys")) {
        pageDown();
    } else if (way == QLatin1String("caret to the end")) {
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_End, Qt::ControlModifier);
    } else if (way == QLatin1String("find")) {
        tab->find(QStringLiteral("灯塔"));
    } else if (way.startsWith(QLatin1String("find bar"))) {
        // The bar over the view, the word typed into it, and the bar closed again over the scrolled text.
        m_f->logic()->findBarLogic()->show();
        OvTextField *field = nullptr;
        // The field is looked up until it exists and has the focus, so the word is not sent before
        // the bar is ready.
        QTRY_VERIFY(
            (field = m_f->page()->findChild<OvTextField *>(QStringLiteral("findField"))) && field->edit()->hasFocus());
        commit(field->edit(), QStringLiteral("灯塔"));
        // Index 0 with a scrolled body means the search has run and moved the view; closing the
        // bar earlier would test an unscrolled page.
        QTRY_VERIFY(body->value() > 0 && tab->findIndex().value() == 0);
        EditorFixture::settle();
        if (way.endsWith(QLatin1String("escape")))
            QTest::keyClick(field->edit(), Qt::Key_Escape);
        else
            QTest::mouseClick(m_f->page()->findChild<QWidget *>(QStringLiteral("findClose")), Qt::LeftButton);
        QTRY_VERIFY(!m_f->logic()->findBarLogic()->isVisible().value());
    } else if (way == QLatin1String("jump to the end")) {
        tab->scrollToBottom();
    } else if (way == QLatin1String("scroll bar")) {
        // Uses the editor's own bar, which stands for the whole page, and not the body's inner one
        // that `body` points to.
        editor->scrollBar()->setValue(editor->scrollBar()->maximum() / 2);
    } else if (way == QLatin1String("tab switch")) {
        pageDown();
        m_f->logic()->openTabPage(*EditorFixture::stored<Article>(m_f->small.chapters[3].id), false);
        QTRY_VERIFY(other->isVisible());
        // The other tab, never scrolled, shows its title.
        QVERIFY(!titleOutOfView(other) && other->titleField()->geometry().top() == 0);
        m_f->logic()->openTabPage(*EditorFixture::stored<Article>(m_f->small.chapters[4].id), false);
        QTRY_VERIFY(editor->isVisible());
    } else if (way == QLatin1String("history panel")) {
        pageDown();
        await(SettingUtils::editorRightAreaType().setValue(EditorRightAreaType::History));
        // The panel must take more than 400 pixels from the editor. The text then wraps anew while
        // it is scrolled, and the title has to stay away through that.
        QTRY_VERIFY(editor->width() < m_f->page()->width() - 400);
    }
    // Unless the body has moved, the checks on the title below would say nothing.
    QTRY_VERIFY(body->value() > 0);
    EditorFixture::settle();
    shot(editor, name);
    QVERIFY2(titleOutOfView(editor), qPrintable(QStringLiteral("title at %1").arg(editor->titleField()->y())));
    // The first line on screen is the body's, right under the top edge.
    const QList<std::pair<int, int>> lines = bands(inkPerRow(editor->grab().toImage(), columnOf(editor)));
    QVERIFY(!lines.isEmpty() && lines.first().first < editor->textField()->linePitch());

    // Going back up brings the body to its start and the title back above it.
    if (back == QLatin1String("wheel")) {
        // Far more notches than needed; those left over when the body is at its start must bring
        // the title down and do no more.
        wheel(edit->viewport(), 400);
    } else if (back == QLatin1String("ctrl+home")) {
        QTest::keyClick(edit, Qt::Key_Home, Qt::ControlModifier);
    } else {
        // Up to the body's start, and once more there.
        edit->setFocus();
        const Qt::Key key = back == QLatin1String("page up") ? Qt::Key_PageUp : Qt::Key_Up;
        // The limit of 1000 ends the loop if the body stops moving, so the test then fails in the
        // check below and does not hang.
        for (int i = 0; i < 1000 && body->value() > 0; ++i)
            QTest::keyClick(edit, key);
        // The body is at its start by now, so this extra key is the one that has to bring the
        // title back.
        QTest::keyClick(edit, key);
    }
    QTRY_COMPARE(body->value(), 0);
    QCOMPARE(editor->titleField()->geometry().top(), 0);
    QCOMPARE(editor->scrollBar()->value(), 0);
    if (back != QLatin1String("wheel")) {
        shot(editor, name + QStringLiteral("_at_the_top"));
        // The caret stays on screen under the title, so the next key does not scroll the title away again.
        QVERIFY(edit->viewport()->rect().contains(edit->cursorRect()));
    }
}

// Two actions that lead to the title from far down in the body, by moving to a match and by moving
// the focus.
void TestEditorViewLayout::titleComesBackWithTheBodyStart_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("find goes on to a match in the title") << QStringLiteral("find");
    QTest::newRow("undo of a title edit") << QStringLiteral("undo");
}

// Whatever brings the title into view over a scrolled chapter brings the whole page to its top: the title never
// stands over the middle of the text.
void TestEditorViewLayout::titleComesBackWithTheBodyStart()
{
    QFETCH(QString, way);
    // Renamed before opening, so the title and the closing paragraph each hold the word once, and
    // the tab is opened from the stored article with the new title.
    await(ArticleHelper::updateTitle(m_f->small.chapters[4].id, QStringLiteral("灯塔")));
    OvEditor *editor = openChapter(4, prose(12000) + QStringLiteral("\n　　灯塔在最后一段。"));
    TagLogic *tab = m_f->logic()->curTagLogic().value();
    OvPlainTextEdit *edit = editor->textField()->edit();
    QScrollBar *body = edit->verticalScrollBar();
    if (way == QLatin1String("find")) {
        // The title's match comes first, the body's second; from the body's the next one is the title's again.
        tab->find(QStringLiteral("灯塔"));
        QTRY_COMPARE(tab->findCount().value(), 2);
        // Goes on from the title's match to the one in the last paragraph, which scrolls the title
        // out of view.
        tab->findNext();
        QTRY_VERIFY(body->value() > 0 && titleOutOfView(editor));
        // The third step wraps round: after index 1 of two matches comes index 0, the title.
        tab->findNext();
        QCOMPARE(tab->findIndex().value(), 0);
    } else {
        editor->titleField()->edit()->setFocus();
        QTRY_VERIFY(editor->titleField()->edit()->hasFocus());
        // The character lands behind 灯塔, so the title becomes 灯塔记; this is the edit that the undo
        // below takes back.
        commit(editor->titleField()->edit(), QStringLiteral("记"));
        QCOMPARE(tab->titleController()->text(), QStringLiteral("灯塔记"));
        // The focus moves to the body and its end, so the undo has to act on a field that is
        // neither focused nor in view.
        edit->setFocus();
        QTRY_VERIFY(edit->hasFocus());
        QTest::keyClick(edit, Qt::Key_End, Qt::ControlModifier);
        QTRY_VERIFY(body->value() > 0 && titleOutOfView(editor));
        tab->undo();
        QCOMPARE(tab->titleController()->text(), QStringLiteral("灯塔"));
        QTRY_VERIFY(editor->titleField()->edit()->hasFocus());
    }
    EditorFixture::settle();
    shot(editor, QStringLiteral("view_title_back_by_") + way);
    QCOMPARE(editor->titleField()->geometry().top(), 0);
    QCOMPARE(body->value(), 0);
    // QRect's bottom is the last row of the title, so one more is the row where the body must
    // begin, with neither gap nor overlap.
    QCOMPARE(editor->textField()->geometry().top(), editor->titleField()->geometry().bottom() + 1);
    QCOMPARE(editor->scrollBar()->value(), 0);
}

// Tests both directions: the bar moves the text to the place clicked, and the text moves the thumb
// when it is scrolled by other means.
void TestEditorViewLayout::scrollBarFollowsTheWholeChapter()
{
    // A million characters, a third of them in one paragraph: a paragraph is one line until it is laid out.
    QString sentence = prose(400).remove(u'\n');
    const QString text = prose(350000) + u'\n' + sentence.repeated(300000 / sentence.size()) + u'\n' + prose(350000);
    OvEditor *editor = openChapter(4, text);
    QScrollBar *bar = editor->scrollBar();
    OvPlainTextEdit *edit = editor->textField()->edit();
    QTRY_VERIFY(bar->isVisible());
    const double length = double(text.size());
    // QScrollBar's own initStyleOption() is protected, so the option is filled by hand. The style
    // needs range, page step and orientation to tell where the groove lies.
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = Qt::Vertical;
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.pageStep = bar->pageStep();
    const QRect groove = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarGroove, bar);
    // Goes down and then back over the same places, so positions are checked both on first arrival
    // and after the text there has been shown.
    for (const double fraction : {0.1, 0.5, 0.9, 0.5, 0.1}) {
        // A middle click puts the thumb where it is clicked.
        QTest::mouseClick(
            bar, Qt::MiddleButton, {}, QPoint(bar->width() / 2, groove.top() + int(fraction * groove.height())));
        EditorFixture::settle();
        // Share of the text before the first visible character: a click at 0.5 should show about
        // character 500000, and the limit of 0.02 allows some 20000 either way.
        const double shown = edit->visibleRange().first / length;
        QVERIFY2(std::abs(shown - fraction) < 0.02,
            qPrintable(QStringLiteral("a click at %1 of the track shows the text at %2").arg(fraction).arg(shown)));
    }
    shot(editor, QStringLiteral("view_scroll_bar_1m"));

    // Wherever the body goes by itself, the thumb stands at that place of the whole text, as long as one screen.
    for (const double fraction : {0.25, 0.5, 0.75}) {
        edit->revealPosition(int(fraction * length), 0);
        EditorFixture::settle();
        // The thumb's place scaled to 0 to 1 over the bar's range, so it can be set against the
        // share of the text.
        const double thumb = double(bar->value() - bar->minimum()) / (bar->maximum() - bar->minimum());
        QVERIFY2(std::abs(thumb - fraction) < 0.01, qPrintable(QString::number(thumb)));
        OvTextEditingController *controller = editor->textField()->controller();
        // cursorForPosition() gives positions in the document, which are converted to positions in
        // the text; first and last are the characters at the view's two corners.
        const int first = controller->toTextPosition(edit->cursorForPosition(QPoint(0, 0)).position());
        const QPoint bottomRight(edit->viewport()->width() - 1, edit->viewport()->height() - 1);
        const int last = controller->toTextPosition(edit->cursorForPosition(bottomRight).position());
        // The page step counts characters and may be off by less than half: with 1000 characters
        // on screen it must lie between 500 and 1500.
        QVERIFY2(std::abs(bar->pageStep() - (last - first)) < (last - first) / 2,
            qPrintable(QStringLiteral("thumb %1 for %2 characters").arg(bar->pageStep()).arg(last - first)));
    }
}

void TestEditorViewLayout::lineHeightIsTheFontSizeTimesTheSpacing()
{
    // Every other line holds characters, so the lines never touch whatever the spacing.
    QStringList paragraphs;
    // Even paragraphs hold ten characters and odd ones are empty, so the inked lines stand two
    // pitches apart.
    for (int i = 0; i < 40; ++i)
        paragraphs << (i % 2 ? QString() : QStringLiteral("国国国国国国国国国国"));
    OvEditor *editor = openChapter(4, paragraphs.join(u'\n'));
    for (const int spacing : {0, 18, 50}) {
        await(SettingUtils::editorLayoutRowSpacing().setValue(spacing));
        const QString name = QStringLiteral("view_line_height_%1").arg(spacing);
        const QList<std::pair<int, int>> lines = bands(inkPerRow(shot(editor, name), columnOf(editor)));
        QVERIFY(lines.size() >= 5);
        // 16 * 0.95 is 15.2, and the spacing multiplies it: 0 gives 15.2, 18 gives 26.144 and 50
        // gives 45.6.
        const double expected = 16 * 0.95 * (1 + spacing / 25.0);
        // Points at the last band but one, since the last may be cut by the lower edge. With five
        // bands it is 3, so the distance covers six pitches, and dividing by them evens out whole
        // pixel positions.
        const int steps = int(lines.size()) - 2;
        const double measured = double(lines[steps].first - lines[0].first) / (2 * steps);
        QVERIFY2(std::abs(measured - expected) < 0.25,
            qPrintable(QStringLiteral("spacing %1: pitch %2, wanted %3").arg(spacing).arg(measured).arg(expected)));
    }
}

// Takes one picture without rules and one with them for every mix of font size, spacing and
// placement, and finds the rules as the rows in which the two differ.
void TestEditorViewLayout::rulesLieBetweenTheLines()
{
    OvEditor *editor = openChapter(4, prose(20000));
    // Thick and fully opaque, so a rule covers several rows and changes its pixels clearly.
    await(SettingUtils::editorRowLineWidth().setValue(4));
    await(SettingUtils::editorRowLineOpacity().setValue(1.0));
    for (const int size : {12, 16, 24, 36}) {
        for (const int spacing : {0, 9, 18, 50}) {
            for (const bool centred : {true, false}) {
                await(SettingUtils::editorFontSize().setValue(size));
                await(SettingUtils::editorLayoutRowSpacing().setValue(spacing));
                await(SettingUtils::editorRowLineCenter().setValue(centred));
                const QString name = QStringLiteral("view_rules_%1_%2_%3").arg(size).arg(spacing).arg(centred);
                // The rules are switched off and on after the other settings are applied, so
                // nothing but the rules should differ between the two pictures.
                await(SettingUtils::editorRowLineShow().setValue(false));
                const QImage plain = shot(editor, name + QStringLiteral("_off"));
                await(SettingUtils::editorRowLineShow().setValue(true));
                const QImage lined = shot(editor, name);
                const QRect column = columnOf(editor);
                QVERIFY(plain.size() == lined.size());

                // Rule rows: where most of the column changed when the rules were switched on.
                QList<int> changed(lined.height(), 0);
                for (int y = column.top(); y <= column.bottom(); ++y) {
                    for (int x = column.left(); x <= column.right(); ++x)
                        changed[y] += lined.pixel(x, y) != plain.pixel(x, y) ? 1 : 0;
                }
                // A row counts as part of a rule when at least a third of the column changed,
                // which leaves out small differences.
                const QList<std::pair<int, int>> rules = bands(changed, column.width() / 3);
                // Read from the picture without rules, so that a rule is not taken for characters.
                const QList<int> ink = inkPerRow(plain, column);
                const QList<std::pair<int, int>> lines = bands(ink);
                // Also keeps the division by rules.size() - 1 further down from dividing by zero.
                QVERIFY2(rules.size() >= 3, qPrintable(name));
                const double pitch = editor->textField()->linePitch();
                const QString where = name + QStringLiteral(": rule at %1, text lines %2");
                for (const auto &[top, bottom] : rules) {
                    // Collects the text lines within 60 rows of the rule, for the failure message
                    // alone.
                    QString around;
                    for (const auto &[from, to] : lines) {
                        if (to >= top - 60 && from <= bottom + 60)
                            around += QStringLiteral("%1-%2 ").arg(from).arg(to);
                    }
                    // No characters in the rule's rows: it lies in the blank between two lines. At a spacing of 0
                    // a line is one font size high and the characters of two lines meet: there is no blank to lie
                    // in, and the rule lies where they meet.
                    for (int y = top; y <= bottom && spacing > 0; ++y)
                        QVERIFY2(ink[y] == 0, qPrintable(where.arg(y).arg(around)));
                    // It spans the text column, from its first pixel to its last.
                    const int y = (top + bottom) / 2;
                    QVERIFY2(lined.pixel(column.left() + 1, y) != plain.pixel(column.left() + 1, y)
                            && lined.pixel(column.right() - 1, y) != plain.pixel(column.right() - 1, y),
                        qPrintable(where.arg(y).arg(QStringLiteral("(ends)"))));
                }
                // One rule under every line: the rules keep the lines' own pitch.
                const double measured = double(rules.last().first - rules.first().first) / (rules.size() - 1);
                // The first check allows half a pixel, as rules are found in whole rows. The
                // second ties the reported pitch to its formula: size 36 at spacing 50 gives 36 *
                // 0.95 * 3 = 102.6, and size 12 at spacing 0 gives 11.4.
                QVERIFY2(
                    std::abs(measured - pitch) < 0.5 && std::abs(pitch - size * 0.95 * (1 + spacing / 25.0)) < 1e-6,
                    qPrintable(
                        QStringLiteral("%1: rules every %2, lines every %3").arg(name).arg(measured).arg(pitch)));
            }
        }
    }
}

/*
 * Drives the quick-input bar and its phrase page through real clicks and keys on a book opened in
 * the fixture's window. A case usually calls openWithKeyboard(), which opens the book and reports
 * a 300 high keyboard so the bar appears, and then openChapterBody() to give the taps a focused
 * field. Results are checked in three places: the widgets, the tab's controllers and what has been
 * stored. Saving and rebuilding may finish later, so many checks poll with the QTRY macros. The
 * keyboard metrics live outside the fixture, which is why cleanup() sets them back itself.
 */
#include "test_quick_input_bar.h"

#include <QAbstractAnimation>
#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>

#include "core/services/keyboard_utils.h"
#include "core/setting/quick_words_setting.h"
#include "core/setting/setting_utils.h"
#include "core/setting/sp_utils.h"
#include "core/utils/undo_utils.h"
#include "editor_fixture.h"
#include "pages/book_page/book_page.h"
#include "pages/book_page/find_bar_logic.h"
#include "pages/book_page/quick_input_bar_utils.h"
#include "pages/book_page/tag_logic.h"
#include "pages/editor_page/ov_editor.h"
#include "pages/editor_page/quick_input_bar.h"
#include "pages/editor_setting_page/quick_input_bar_page.h"
#include "pages/home_page/shelf_mouse.h"
#include "widgets/ov_dialog/ov_input_dialog.h"
#include "widgets/ov_drag/ov_drag_controller.h"
#include "widgets/ov_switch/ov_switch.h"
#include "widgets/ov_text/ov_text.h"
#include "widgets/ov_text_field/ov_plain_text_edit.h"
#include "widgets/ov_text_field/ov_text_editing_controller.h"
#include "widgets/ov_text_field/ov_text_field.h"
#include "widgets/ov_theme/ov_theme_utils.h"

namespace {

// A click through the application, as the window delivers it: the press also moves the focus by the focus
// policies of the widget and its parents.
void click(QWidget *widget)
{
    // A null widget records a failure and returns from this helper alone; the calling test runs
    // on, so its next check still executes.
    QVERIFY(widget);
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

// Reads the chapter's name from storage rather than from the open tab. A missing row gives a
// marker text, so a comparison fails with a readable message instead of dereferencing an empty
// optional.
QString storedName(const QString &id)
{
    const std::optional<Article> row = EditorFixture::stored<Article>(id);
    return row ? row->name : QStringLiteral("<gone>");
}

// Jumps the animations under the window to their end and then lets pending events run, so that
// positions measured afterwards are final ones.
void finishAnimations(QWidget *window)
{
    for (QAbstractAnimation *a : window->findChildren<QAbstractAnimation *>())
        a->setCurrentTime(a->totalDuration());
    EditorFixture::settle();
}

// Reads each chip's phrase from its "phrase" property, in the order given, so one comparison
// covers content and order together.
QStringList chipTexts(const QList<QWidget *> &chips)
{
    QStringList texts;
    for (const QWidget *chip : chips)
        texts << chip->property("phrase").toString();
    return texts;
}

} // namespace

TestQuickInputBar::TestQuickInputBar() = default;
TestQuickInputBar::~TestQuickInputBar() = default;

void TestQuickInputBar::init()
{
    m_f = std::make_unique<EditorFixture>();
}

void TestQuickInputBar::cleanup()
{
    // A test that fails in the middle of a drag leaves the controller active. The drag is
    // cancelled while the fixture's widgets still exist, before the reset below destroys the
    // fixture.
    if (OvDragController *drag = OvDragController::existing())
        drag->cancel();
    m_f.reset();
    // Back to no keyboard, or the next test would start with the 300 high one still reported and
    // the bar already allowed to show.
    KeyboardUtils::applyMetrics(0, 0);
}

QWidget *TestQuickInputBar::find(const QString &name) const
{
    return m_f->window->window()->findChild<QWidget *>(name);
}

// Searches just the row now shown in the stack, so a phrase is found only after the bar has
// switched to the phrase row, and a symbol only while the symbol row is current. Gives null when
// no entry has exactly this text.
QWidget *TestQuickInputBar::item(const QString &text) const
{
    auto *bar = m_f->page()->findChild<QuickInputBar *>();
    QWidget *row = bar->rows()->currentWidget();
    for (OvText *t : row->findChildren<OvText *>(QStringLiteral("quickInputItem"))) {
        if (t->text() == text)
            return t;
    }
    return nullptr;
}

// Looks the chips up afresh on each call, because a change to the list can rebuild them and leave
// older pointers dangling. The list is empty while the phrase page is not open, which lets callers
// poll on it.
QList<QWidget *> TestQuickInputBar::chips() const
{
    QWidget *flow = find(QStringLiteral("quickPhraseFlow"));
    return flow ? flow->findChildren<QWidget *>(QStringLiteral("quickPhraseChip")) : QList<QWidget *>();
}

QuickInputBar *TestQuickInputBar::openWithKeyboard()
{
    await(BookPage::start(m_f->small.book.id));
    // The QTRY macros return without a value on failure, which a function returning a pointer
    // cannot do; the lambda takes that return. A failure therefore ends the lambda only, and the
    // helper continues with the next statement.
    [&] { QTRY_VERIFY(m_f->page() && m_f->logic()); }();
    EditorFixture::settle();
    // The height is reported once the page exists, so the bar sees the keyboard arrive. The bar
    // must be visible and have its rows before a test may look for entries.
    KeyboardUtils::applyMetrics(0, 300);
    auto *bar = m_f->page()->findChild<QuickInputBar *>();
    [&] { QTRY_VERIFY(bar && bar->isVisible() && bar->rows()); }();
    return bar;
}

// Opens the fifth chapter and puts the focus into its body.
QWidget *TestQuickInputBar::openChapterBody()
{
    const Article chapter = m_f->small.chapters[4];
    m_f->logic()->openTabPage(chapter, true);
    OvEditor *editor = nullptr;
    [&] {
        // The editor's object name carries the chapter id, so this waits for the editor of this
        // very chapter and not for one of another open tab.
        QTRY_VERIFY((editor = m_f->page()->findChild<OvEditor *>(QStringLiteral("ovEditor_") + chapter.id)));
        QTRY_VERIFY(editor->isVisible());
    }();
    // After a timed-out wait the pointer is still null; the null result lets the caller stop at
    // its own check.
    if (!editor)
        return nullptr;
    QWidget *edit = editor->textField()->edit();
    edit->setFocus();
    [&] { QTRY_VERIFY(edit->hasFocus()); }();
    return edit;
}

void TestQuickInputBar::barShowsOnlyOverAKeyboard()
{
    await(BookPage::start(m_f->small.book.id));
    QTRY_VERIFY(m_f->page() && m_f->logic());
    auto *bar = m_f->page()->findChild<QuickInputBar *>();
    QVERIFY(bar);
    QWidget *centre = find(QStringLiteral("editorCentre"));
    // On the desktop no on-screen keyboard covers the window: the bar takes no room.
    QVERIFY(!bar->isVisible());
    // A covered height of 43 is too little to count as a keyboard, while 300 is enough. The test
    // fixes just these two points, not the exact limit between them.
    KeyboardUtils::applyMetrics(0, 43);
    QVERIFY(!bar->isVisible());
    KeyboardUtils::applyMetrics(0, 300);
    QTRY_VERIFY(bar->isVisible());
    QTRY_COMPARE(bar->height(), QuickInputBar::barHeight);
    // QRect::bottom() is top + height - 1, so a bar flush with the bottom of a 600 high centre
    // ends at 599.
    QTRY_COMPARE(bar->geometry().bottom(), centre->height() - 1);
    // The setting overrides the keyboard: the 300 high one is still reported here, yet the bar
    // hides at once and returns as soon as the setting is on again.
    await(SettingUtils::isShowQuickInputBar().setValue(false));
    QVERIFY(!bar->isVisible());
    await(SettingUtils::isShowQuickInputBar().setValue(true));
    QVERIFY(bar->isVisible());
    QCOMPARE(bar->rows()->currentIndex(), 0);
    QCOMPARE(bar->rows()->currentWidget()->findChildren<OvText *>(QStringLiteral("quickInputItem")).size(), 33);

    // Over an external tablet keyboard the strip floats above the bottom.
    KeyboardUtils::state().set(KeyboardState::showIpadExternalKeyboard);
    // Floating adds the bottom gap to the bar's own height and moves the rows inwards by the side
    // gap. Going back to the soft keyboard has to remove the extra height again.
    QTRY_COMPARE(bar->height(), QuickInputBar::barHeight + QuickInputBar::floatingBottom);
    QTRY_COMPARE(bar->rows()->mapTo(bar, QPoint()).x(), QuickInputBar::floatingSide);
    m_f->savePicture(bar, QStringLiteral("quick_bar_floating.png"));
    KeyboardUtils::state().set(KeyboardState::showSoftKeyboard);
    QTRY_COMPARE(bar->height(), QuickInputBar::barHeight);
}

// Each row names the field, whether pairing is on, the tapped entry, the text expected in the
// field, and how far the caret moves from the insertion point. A pair is two characters with a
// caret offset of 1, so the caret stands between the marks; the ellipsis entry is also two
// characters, but its offset of 2 puts the caret behind both.
void TestQuickInputBar::entryGoesIntoTheFieldTypedIn_data()
{
    QTest::addColumn<bool>("inTitle");
    QTest::addColumn<bool>("twin");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<int>("caretAfter");

    QTest::newRow("comma into the body") << false << false << "，"
                                         << "，" << 1;
    QTest::newRow("ellipsis, caret after both") << false << false << "……"
                                                << "……" << 2;
    QTest::newRow("opening quote brings its pair") << false << true << "“"
                                                   << "“”" << 1;
    QTest::newRow("closing quote alone") << false << true << "”"
                                         << "”" << 1;
    QTest::newRow("pair switched off") << false << false << "“"
                                       << "“" << 1;
    QTest::newRow("into the title") << true << false << "？"
                                    << "？" << 1;
    QTest::newRow("pair into the title") << true << true << "《"
                                         << "《》" << 1;
}

void TestQuickInputBar::entryGoesIntoTheFieldTypedIn()
{
    QFETCH(bool, inTitle);
    QFETCH(bool, twin);
    QFETCH(QString, entry);
    QFETCH(QString, inserted);
    QFETCH(int, caretAfter);

    // Pairing is stored before the book opens, so the bar works with the row's value from its
    // first tap.
    await(SettingUtils::isTwinSymbol().setValue(twin));
    openWithKeyboard();
    const Article chapter = m_f->small.chapters[4];
    QWidget *body = openChapterBody();
    QVERIFY(body);
    TagLogic *tab = m_f->logic()->curTagLogic().value();
    QWidget *edit = body;
    OvTextEditingController *controller = tab->textController();
    // Widget and controller must be switched together: keys go to the widget, while text and caret
    // are read from the controller.
    if (inTitle) {
        edit = m_f->page()->findChild<OvEditor *>(QStringLiteral("ovEditor_") + chapter.id)->titleField()->edit();
        controller = tab->titleController();
        edit->setFocus();
        QTRY_VERIFY(edit->hasFocus());
    }
    // The writer types, moves the caret into the middle and taps the entry.
    QTest::keyClick(edit, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(edit, QStringLiteral("ab"));
    QTest::keyClick(edit, Qt::Key_Left);
    const QString before = controller->text();
    const int caret = controller->value().extent;
    // The step count is taken after the typing, so the difference of one below belongs to the tap
    // alone, even when it inserts a pair.
    const int steps = tab->undoUtils().historyCount();

    click(item(entry));
    QVERIFY2(edit->hasFocus(), "the tap took the focus from the field");
    const QString expected = before.left(caret) + inserted + before.mid(caret);
    QCOMPARE(controller->text(), expected);
    // Extent and base are both compared: equal values mean a plain caret, with no part of the
    // inserted text left selected.
    QCOMPARE(controller->value().extent, caret + caretAfter);
    QCOMPARE(controller->value().base, caret + caretAfter);
    QCOMPARE(tab->undoUtils().historyCount(), steps + 1);
    // Title and body are stored separately, as the chapter's name and its text. Storing may lag
    // behind the controller, hence the polling.
    if (inTitle)
        QTRY_COMPARE(storedName(chapter.id), expected);
    else
        QTRY_COMPARE(EditorFixture::storedText(chapter.id), expected);

    // Typing goes on at the caret the entry left.
    QTest::keyClicks(edit, QStringLiteral("z"));
    // For a pair the letter lands inside: "“”" with an offset of 1 becomes "“z”". For the ellipsis
    // the whole entry comes first and the letter follows it.
    QCOMPARE(controller->text(),
        before.left(caret) + inserted.left(caretAfter) + QStringLiteral("z") + inserted.mid(caretAfter)
            + before.mid(caret));
    // One undo takes the typed letter back, the next the whole entry.
    tab->undo();
    tab->undo();
    QCOMPARE(controller->text(), before);
    if (inTitle)
        QTRY_COMPARE(storedName(chapter.id), before);
    else
        QTRY_COMPARE(EditorFixture::storedText(chapter.id), before);
}

void TestQuickInputBar::phraseRowFollowsTheList()
{
    QuickInputBar *bar = openWithKeyboard();
    QWidget *body = openChapterBody();
    // A guarded pointer becomes null if the scroll area is destroyed, so the later checks prove
    // that switching rows and hiding the bar keep the same widget, not a new one at a similar
    // position.
    QPointer<QScrollArea> symbols = bar->findChild<QScrollArea *>(QStringLiteral("quickInputSymbols"));
    symbols->horizontalScrollBar()->setValue(120);
    // A scroll bar clamps its value to its range. This confirms that the symbols are wide enough
    // to scroll to 120, without which the later comparisons would mean nothing.
    QCOMPARE(symbols->horizontalScrollBar()->value(), 120);

    click(find(QStringLiteral("quickInputSwitch")));
    // The switch must not take the focus, since a phrase tapped next goes into the focused field.
    QVERIFY(body->hasFocus());
    QVERIFY(m_f->logic()->isShowQuickWords().value());
    QTRY_COMPARE(bar->rows()->currentIndex(), 1);
    QTRY_VERIFY(find(QStringLiteral("quickInputEmptyHint")));
    QCOMPARE(static_cast<OvText *>(find(QStringLiteral("quickInputEmptyHint")))->text(),
        QStringLiteral("请点击右侧‘设置按钮’管理短语"));
    m_f->savePicture(bar, QStringLiteral("quick_bar_no_phrases.png"));

    QVERIFY(await(m_f->logic()->addQuickWord(QStringLiteral("他笑了笑"))));
    QVERIFY(await(m_f->logic()->addQuickWord(QStringLiteral("说道："))));
    QTRY_VERIFY(item(QStringLiteral("说道：")));
    // The hint belongs to the empty list and has to disappear once there are phrases.
    QVERIFY(!find(QStringLiteral("quickInputEmptyHint")));
    TagLogic *tab = m_f->logic()->curTagLogic().value();
    const QString before = tab->textController()->text();
    click(item(QStringLiteral("说道：")));
    QVERIFY(body->hasFocus());
    // The chapter has just been opened and its caret not moved, and the phrase is expected at the
    // very end of the body.
    QCOMPARE(tab->textController()->text(), before + QStringLiteral("说道："));

    // Back on the symbols, the row is where it was left.
    click(find(QStringLiteral("quickInputSwitch")));
    QTRY_COMPARE(bar->rows()->currentIndex(), 0);
    QVERIFY(symbols);
    QCOMPARE(symbols->horizontalScrollBar()->value(), 120);
    // The keyboard going away and coming back keeps it too.
    KeyboardUtils::applyMetrics(0, 0);
    QVERIFY(!bar->isVisible());
    KeyboardUtils::applyMetrics(0, 300);
    QVERIFY(bar->isVisible());
    EditorFixture::settle();
    QVERIFY(symbols);
    QCOMPARE(symbols->horizontalScrollBar()->value(), 120);

    // Another book's bar does not show these phrases.
    QCOMPARE(QuickWordsSetting(QStringLiteral("another")).value().size(), 0);
}

void TestQuickInputBar::entryWithoutATabOrFocus()
{
    openWithKeyboard();
    // With no tab open there is no field to fill, and the tap must answer with a toast instead.
    // The symbol row stays usable, so the entry can still be found and clicked.
    m_f->logic()->closeAllTabPage();
    EditorFixture::settle();
    click(item(QStringLiteral("，")));
    QCOMPARE(m_f->ui.log().last(), QStringLiteral("toast:未打开文章"));

    // The find field has the focus: neither field of the tab takes the symbol.
    QWidget *body = openChapterBody();
    TagLogic *tab = m_f->logic()->curTagLogic().value();
    const QString before = tab->textController()->text();
    // The tab stays open, but its body no longer has the focus. An open tab alone is not enough
    // for an entry to be inserted.
    body->clearFocus();
    click(item(QStringLiteral("。")));
    QCOMPARE(tab->textController()->text(), before);
}

// An empty toast column marks the row that must be accepted. The two long rows sit on both sides
// of the limit: 20 characters pass and 21 are refused. Spaces alone count as empty.
void TestQuickInputBar::phraseDialogRefusesAndKeepsTheDialog_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("toast");

    QTest::newRow("empty") << "" << QuickInputBarUtils::phraseEmpty;
    QTest::newRow("spaces only") << "   " << QuickInputBarUtils::phraseEmpty;
    QTest::newRow("21 characters") << QString(21, QChar(0x957F)) << QuickInputBarUtils::phraseTooLong;
    QTest::newRow("duplicate") << "说道：" << QuickInputBarUtils::phraseExists;
    QTest::newRow("20 characters") << QString(20, QChar(0x957F)) << "";
}

void TestQuickInputBar::phraseDialogRefusesAndKeepsTheDialog()
{
    QFETCH(QString, text);
    QFETCH(QString, toast);

    openWithKeyboard();
    // Puts one phrase into the list first, so that the duplicate row has something to collide with
    // and the refusals can show that the list stays as it was.
    QVERIFY(await(m_f->logic()->addQuickWord(QStringLiteral("说道："))));
    click(find(QStringLiteral("quickInputSetting")));
    QTRY_VERIFY(find(QStringLiteral("quickPhraseAdd")));
    click(find(QStringLiteral("quickPhraseAdd")));
    QTRY_VERIFY(m_f->window->window()->findChild<OvInputDialog *>());
    QPointer<OvInputDialog> dialog = m_f->window->window()->findChild<OvInputDialog *>();
    QCOMPARE(dialog->title(), QStringLiteral("新建短语"));
    QCOMPARE(dialog->hint(), QStringLiteral("点此输入短语，限20个字符"));
    dialog->inputCtrl()->setText(text);
    dialog->confirm();
    // The list is decoded from the raw stored string under the book's key, which checks what was
    // written and not merely what the page holds in memory.
    const QString key = QuickWordsSetting::keyOf(m_f->small.book.id);
    // An accepted phrase closes the dialog, which clears the guarded pointer, and is added behind
    // the existing one.
    if (toast.isEmpty()) {
        QTRY_VERIFY(!dialog);
        QCOMPARE(QuickWordsSetting::decode(SpUtils::getString(key, QString())), (QStringList{"说道：", text}));
        QTRY_COMPARE(chipTexts(chips()), (QStringList{"说道：", text}));
        return;
    }
    QTRY_COMPARE(m_f->ui.log().last(), QStringLiteral("toastLong:") + toast);
    // Pending events run before the check, so a dialog that was closing with a delay would be gone
    // by now.
    EditorFixture::settle();
    QVERIFY(dialog);
    QCOMPARE(QuickWordsSetting::decode(SpUtils::getString(key, QString())), QStringList{"说道："});
}

void TestQuickInputBar::chipsEditRemoveAndReorder()
{
    openWithKeyboard();
    for (const char *phrase : {"甲", "乙", "丙", "丁"})
        QVERIFY(await(m_f->logic()->addQuickWord(QString::fromUtf8(phrase))));
    QVERIFY(QuickInputBarPage::start());
    QTRY_COMPARE(chipTexts(chips()), (QStringList{"甲", "乙", "丙", "丁"}));
    const QString key = QuickWordsSetting::keyOf(m_f->small.book.id);
    const auto stored = [&key] { return QuickWordsSetting::decode(SpUtils::getString(key, QString())); };

    // Edit: the dialog shows the phrase; a valid text replaces it.
    click(chips().at(1)->findChild<QWidget *>(QStringLiteral("quickPhrasePill")));
    QTRY_VERIFY(m_f->window->window()->findChild<OvInputDialog *>());
    QPointer<OvInputDialog> dialog = m_f->window->window()->findChild<OvInputDialog *>();
    QCOMPARE(dialog->title(), QStringLiteral("修改短语"));
    QCOMPARE(dialog->text(), QStringLiteral("乙"));
    dialog->inputCtrl()->setText(QStringLiteral("乙二"));
    dialog->confirm();
    QTRY_VERIFY(!dialog);
    QCOMPARE(stored(), (QStringList{"甲", "乙二", "丙", "丁"}));
    QTRY_COMPARE(chipTexts(chips()), stored());

    // Delete, without a question; a second tap on the old chip before the rebuild removes nothing more.
    QPointer<QWidget> remove = chips().at(0)->findChild<QWidget *>(QStringLiteral("quickPhraseRemove"));
    click(remove);
    if (remove)
        click(remove);
    QTRY_COMPARE(stored(), (QStringList{"乙二", "丙", "丁"}));
    QTRY_COMPARE(chipTexts(chips()), stored());
    // The list is compared once more after pending events have run, to catch a late second removal
    // that the polling check above could have passed too early.
    EditorFixture::settle();
    QCOMPARE(stored(), (QStringList{"乙二", "丙", "丁"}));

    // Reorder: drag the last chip onto the first.
    finishAnimations(m_f->window->window());
    ShelfMouse mouse(m_f->window->window());
    // Three chips are left, "乙二", "丙" and "丁". Dropping index 2 on index 0 moves "丁" to the front
    // and shifts the others back by one; it does not swap the two ends.
    mouse.dragTo(ShelfMouse::centreOf(chips().at(2)), ShelfMouse::centreOf(chips().at(0)));
    m_f->savePicture(m_f->window->window(), QStringLiteral("quick_phrases_dragging.png"));
    // The target is measured again, since chips can change places while the drag is under way.
    mouse.release(ShelfMouse::centreOf(chips().at(0)));
    QTRY_COMPARE(stored(), (QStringList{"丁", "乙二", "丙"}));
    QTRY_COMPARE(chipTexts(chips()), stored());
    // The bar reads the same list.
    QCOMPARE(m_f->logic()->quickWords().value().value(), stored());
}

void TestQuickInputBar::pageSwitchesAndPictures()
{
    QuickInputBar *bar = openWithKeyboard();
    openChapterBody();
    m_f->savePicture(m_f->window->window(), QStringLiteral("quick_bar_light.png"));
    for (const char *phrase : {"他笑了笑", "说道：", "与此同时", "不知过了多久", "夜色渐深", "她轻声问"})
        QVERIFY(await(m_f->logic()->addQuickWord(QString::fromUtf8(phrase))));
    click(find(QStringLiteral("quickInputSetting")));
    QTRY_VERIFY(find(QStringLiteral("quickInputBarPage")));
    QTRY_COMPARE(chips().size(), 6);
    EditorFixture::settle();
    m_f->savePicture(m_f->window->window(), QStringLiteral("quick_phrases_light.png"));

    // The switches carry their setting's key as object name, so the same key finds the widget and
    // its stored value.
    QWidget *show = find(SettingUtils::isShowQuickInputBar().key());
    QWidget *twin = find(SettingUtils::isTwinSymbol().key());
    QVERIFY(static_cast<OvSwitch *>(show)->value());
    QVERIFY(!static_cast<OvSwitch *>(twin)->value());
    click(twin);
    // The fallback is the opposite of the expected value, here false for an expected true, so a
    // key that was never written cannot pass.
    QTRY_VERIFY(SpUtils::getBool(SettingUtils::isTwinSymbol().key(), false));
    click(find(SettingUtils::isShowQuickInputBar().key()));
    QTRY_VERIFY(!SpUtils::getBool(SettingUtils::isShowQuickInputBar().key(), true));
    // The 300 high keyboard is still reported, so the false answer comes from the setting.
    QVERIFY(!QuickInputBar::shouldShow());
    QTRY_VERIFY(!static_cast<OvSwitch *>(find(SettingUtils::isShowQuickInputBar().key()))->value());
    // Switched on again because the last picture needs the bar to be visible.
    click(find(SettingUtils::isShowQuickInputBar().key()));
    QTRY_VERIFY(SettingUtils::isShowQuickInputBar().getValue());

    await(SettingUtils::themeMode().setValue(ThemeMode::Dark));
    QTRY_VERIFY(OvThemeUtils::isDarkMode());
    EditorFixture::settle();
    QTRY_COMPARE(chips().size(), 6);
    m_f->savePicture(m_f->window->window(), QStringLiteral("quick_phrases_dark.png"));
    OvNavigator::back(find(QStringLiteral("quickInputBarPage")));
    EditorFixture::settle();
    QTRY_VERIFY(!find(QStringLiteral("quickInputBarPage")));
    // Selects the phrase row through the shared flag rather than by a click, so the dark picture
    // shows the phrases added above.
    m_f->logic()->isShowQuickWords().set(true);
    EditorFixture::settle();
    m_f->savePicture(m_f->window->window(), QStringLiteral("quick_bar_dark.png"));
    await(SettingUtils::themeMode().setValue(ThemeMode::Light));
}

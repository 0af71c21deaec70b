/*
 * Drives a text field through key, input method, clipboard, mouse and program writes, then checks
 * the text its controller holds and the signals the field sends. Fixture gives a test a shown
 * window with two fields, and two spies, started after the initial text is in place, that record
 * text and selection signals. Input goes to the field's inner edit, while the program's side goes
 * through the controller, so a test can tell an edit by the user from a write by the program.
 * Tests that need a page, a popup or their own styling build their own window instead.
 */
#include "test_ov_text_field.h"

#include <memory>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPointer>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>

#include "support/test_window.h"
#include "widgets/kit_test_utils.h"
#include "widgets/ov_navigator/ov_navigator.h"
#include "widgets/ov_popup/ov_list_popup.h"
#include "widgets/ov_popup/ov_popup_view.h"
#include "widgets/ov_popup/popup_utils.h"
#include "widgets/ov_text_field/ov_find_highlighter.h"
#include "widgets/ov_text_field/ov_find_utils.h"
#include "widgets/ov_text_field/ov_focus_node.h"
#include "widgets/ov_text_field/ov_plain_text_edit.h"
#include "widgets/ov_text_field/ov_text_editing_controller.h"
#include "widgets/ov_text_field/ov_text_field.h"

namespace {

// A window holding the field under test and a second field to move the focus to.
struct Fixture
{
    // Owns both fields as its children and is declared first, so it is destroyed last: the
    // controllers go before the fields that show them.
    QWidget window;
    OvTextEditingController controller;
    OvTextEditingController otherController;
    OvTextField *field;
    OvTextField *other;
    // Held by pointer because a spy can start only once the field exists, and so that a test can
    // drop it before it deletes the field.
    std::unique_ptr<QSignalSpy> changes;
    std::unique_ptr<QSignalSpy> selections;

    // The text enters the controller before the field and the spies are made, so reports() starts
    // out empty even for a non-empty text.
    explicit Fixture(const QString &text = QString())
        : controller(text)
    {
        auto *layout = new QVBoxLayout(&window);
        field = new OvTextField(&controller, &window);
        other = new OvTextField(&otherController, &window);
        layout->addWidget(field);
        layout->addWidget(other);
        window.resize(320, 240);
        window.show();
        changes = std::make_unique<QSignalSpy>(field, &OvTextField::textChanged);
        selections = std::make_unique<QSignalSpy>(field, &OvTextField::selectionChanged);
    }

    // Looked up through field at each call, so it may not be used once a test has set field to
    // null.
    OvPlainTextEdit *edit() const { return field->edit(); }

    // The first argument of each textChanged so far, oldest first. Comparing the whole list shows
    // extra reports as well as missing ones.
    QStringList reports() const
    {
        QStringList out;
        for (const QList<QVariant> &args : *changes)
            out << args.at(0).toString();
        return out;
    }

    // Plays one step of a composition script on the inner edit. "p:wo" shows the preedit "wo", and
    // a bare "p:" sends an empty preedit, which cancels the composition.
    void send(const QString &step)
    {
        // "p:<preedit>" opens or updates a composition, "c:<text>[|<preedit>]" commits.
        const QString body = step.mid(2);
        if (step.startsWith(QStringLiteral("p:"))) {
            KitTest::sendPreedit(edit(), body);
        } else {
            // "c:我|de" splits into "我" to commit and "de" as the next preedit. "c:的" has one part,
            // and value(1) then gives an empty string, so no new composition opens.
            const QStringList parts = body.split(u'|');
            KitTest::sendCommit(edit(), parts.value(0), parts.value(1));
        }
    }
};

} // namespace

// Plain keys are reported one by one, and Backspace and undo count as edits too: after "abc" and
// Backspace gives "ab", Ctrl+Z reports "abc" again.
void TestOvTextField::typingReportsEachCommit()
{
    Fixture f;
    QTest::keyClicks(f.edit(), QStringLiteral("abc"));
    QCOMPARE(f.reports(), (QStringList{"a", "ab", "abc"}));
    QTest::keyClick(f.edit(), Qt::Key_Backspace);
    QCOMPARE(f.reports().last(), QStringLiteral("ab"));
    QTest::keyClick(f.edit(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(f.reports().last(), QStringLiteral("abc"));
    QCOMPARE(f.controller.text(), QStringLiteral("abc"));
}

// Each row holds the starting text, which the test selects whole, the steps for Fixture::send, the
// reports expected in order and the final text.
void TestOvTextField::compositionReportsOnceWhenCommitted_data()
{
    QTest::addColumn<QString>("initial");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("reports");
    QTest::addColumn<QString>("text");

    QTest::newRow("pinyin, then the word")
        << "" << QStringList{"p:w", "p:wo", "p:wode", "c:我的"} << QStringList{"我的"} << "我的";
    // The text is the same before and after, so a cancelled composition that replaced nothing must
    // stay unreported.
    QTest::newRow("cancelled composition") << "" << QStringList{"p:w", "p:wo", "p:"} << QStringList{} << "";
    // The commit of "我" opens the preedit "de" in the same event, so the field is still composing
    // and holds its report back until "的" ends it: one report, "我的".
    QTest::newRow("commit that opens the next composition")
        << "" << QStringList{"p:wo", "c:我|de", "p:de", "c:的"} << QStringList{"我的"} << "我的";
    // The preedit replaces the selected "abc" and cancelling does not bring it back. The text did
    // change, from "abc" to empty, so one report with an empty string is due.
    QTest::newRow("composition over a selection, cancelled")
        << "abc" << QStringList{"p:x", "p:"} << QStringList{""} << "";
    // Differs from the row above it with the same words in that the first commit leaves no preedit
    // open, so "我" is reported by itself.
    QTest::newRow("two words, two reports")
        << "" << QStringList{"p:wo", "c:我", "p:de", "c:的"} << QStringList{"我", "我的"} << "我的";
}

void TestOvTextField::compositionReportsOnceWhenCommitted()
{
    QFETCH(QString, initial);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, reports);
    QFETCH(QString, text);
    Fixture f(initial);
    // Selects the whole initial text, so the first preedit replaces it; with an empty text this is
    // just a caret at 0.
    f.controller.setSelection(0, int(initial.size()));
    for (const QString &step : steps) {
        f.send(step);
        // A composition must be open after a preedit with content or after a commit that carries a
        // "|". For "p:" the size is 2, so the expected state is closed.
        QCOMPARE(f.controller.isComposing(),
            step.startsWith(QStringLiteral("p:")) && step.size() > 2 || step.contains(u'|'));
    }
    QCOMPARE(f.reports(), reports);
    QCOMPARE(f.controller.text(), text);
}

// A preedit is not part of the text, yet it parts the characters around it, so a match running
// across it must vanish while it is open and come back afterwards.
void TestOvTextField::compositionSplitsFindMatches()
{
    Fixture f(QStringLiteral("abab"));
    f.controller.find(QStringLiteral("ab"));
    // Position 1 lies inside the first match, which covers 0 to 2, so the composition cuts that
    // match and leaves the one from 2 to 4 whole.
    f.controller.setSelection(1, 1);
    KitTest::sendPreedit(f.edit(), QStringLiteral("x"));
    // The composition stands between "a" and "bab": only the match after it remains, at its place in the text.
    QCOMPARE(f.controller.findBeans(), (QList<FindBean>{{2, 4}}));
    // An empty preedit closes the composition, "a" and "bab" meet again, and both matches are
    // expected at their old places.
    KitTest::sendPreedit(f.edit(), QString());
    QCOMPARE(f.controller.findBeans(), (QList<FindBean>{{0, 2}, {2, 4}}));
}

// Compositions open, grow, commit and are cancelled at random places; after each input event the matches equal a
// full search of the text around the composition.
void TestOvTextField::findMatchesFollowTheInputMethod()
{
    Fixture f(QStringLiteral("aba，ab\naab，abab"));
    const QString key = QStringLiteral("ab");
    f.controller.find(key);
    // The fixed seed repeats the same random sequence, so a failing round can be met again by
    // running the test once more.
    QRandomGenerator random(17);
    // Pieces of the key, the whole key, its reverse, a full-width comma and a line break: matches
    // can form or break at the seams of an insert and across paragraphs.
    const QStringList pieces{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("ab"), QStringLiteral("，"),
        QStringLiteral("ba"), QStringLiteral("\n")};
    const auto piece = [&] { return pieces.at(random.bounded(int(pieces.size()))); };
    for (int round = 0; round < 400; ++round) {
        // Of six kinds, 0 moves the caret, 1 and 2 set a preedit, 3 cancels, 4 and 5 commit. While
        // a composition is open, 0 falls through to a preedit, as the caret is moved only between
        // compositions.
        const int kind = int(random.bounded(6));
        if (!f.controller.isComposing() && kind == 0) {
            // bounded() leaves its upper limit out, so the 1 added lets the caret land at the end
            // of the text, and keeps the call valid for an empty text.
            const int at = int(random.bounded(int(f.controller.text().size()) + 1));
            f.controller.setSelection(at, at);
        } else if (kind <= 2) {
            KitTest::sendPreedit(f.edit(), piece() + piece());
        } else if (kind == 3) {
            KitTest::sendPreedit(f.edit(), QString());
        } else {
            // One commit in three, on average, also opens the next composition in the same event.
            KitTest::sendCommit(f.edit(), piece(), random.bounded(3) == 0 ? piece() : QString());
        }
        // The full search is given the composing position so that it, too, leaves out matches that
        // would run across the preedit.
        const QList<FindBean> expected
            = OvFindUtils::findAll(f.controller.text(), key, f.controller.composingPosition());
        QVERIFY2(f.controller.findBeans() == expected, qPrintable(QStringLiteral("round %1").arg(round)));
    }
}

// textChanged stands for user edits. A program write reports through selectionChanged alone,
// unless it names Origin::User as its source.
void TestOvTextField::programWritesAreNotEdits()
{
    Fixture f;
    f.controller.setText(QStringLiteral("草稿"));
    QVERIFY(f.changes->isEmpty());
    QVERIFY(!f.selections->isEmpty());

    // With the User origin the same call is reported like typing, which lets code make an edit on
    // the user's behalf.
    f.controller.setText(QStringLiteral("草稿二"), OvTextEditingController::Origin::User);
    QCOMPARE(f.reports(), QStringList{"草稿二"});

    f.selections->clear();
    // The text stays the same and the selection becomes 0 to 1, so a selection signal is due while
    // the count of text reports stays at the 1 from the write before.
    f.controller.setValue(OvTextValue{QStringLiteral("草稿二"), 0, 1});
    QVERIFY(!f.selections->isEmpty());
    QCOMPARE(f.changes->size(), 1);

    // A text the program wrote is the base the next edit is compared with.
    f.controller.setText(QStringLiteral("新"));
    // Puts the caret behind the one character, so the typed "x" gives "新x" rather than landing in
    // front of it.
    f.controller.setSelection(1, 1);
    QTest::keyClicks(f.edit(), QStringLiteral("x"));
    QCOMPARE(f.reports().last(), QStringLiteral("新x"));
}

// Each row gives the text, the limit, a selection and an input that is typed or pasted. The limit
// holds for what the user adds, not for what the program wrote.
void TestOvTextField::maxLengthLimitsInputOnly_data()
{
    QTest::addColumn<QString>("initial");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<int>("selectFrom");
    QTest::addColumn<int>("selectTo");
    QTest::addColumn<bool>("paste");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");

    QTest::newRow("typing stops at the limit") << "" << 3 << 0 << 0 << false << "abcd"
                                               << "abc";
    QTest::newRow("a longer text set by the program stays") << "abcdef" << 3 << 6 << 6 << false << "x"
                                                            << "abcdef";
    // "x" replaces the selected "bc" and leaves "axd" with room for one more, "y" fills it to
    // "axyd", and "z" is refused at the limit of 4.
    QTest::newRow("typing over a selection") << "abcd" << 4 << 1 << 3 << false << "xyz"
                                             << "axyd";
    // Two of the four places are taken, so the first two characters of the paste go in instead of
    // the whole paste being refused.
    QTest::newRow("a paste is cut to fit") << "ab" << 4 << 2 << 2 << true << "123456"
                                           << "ab12";
    // The thumb with its skin tone is four UTF-16 units but one character to the user. Beside "a"
    // there is room for one, so the second is cut off whole, not in the middle.
    QTest::newRow("characters, not UTF-16 units")
        << "a" << 2 << 1 << 1 << true << QStringLiteral("👍🏽👍🏽") << QStringLiteral("a👍🏽");
}

void TestOvTextField::maxLengthLimitsInputOnly()
{
    QFETCH(QString, initial);
    QFETCH(int, maxLength);
    QFETCH(int, selectFrom);
    QFETCH(int, selectTo);
    QFETCH(bool, paste);
    QFETCH(QString, input);
    QFETCH(QString, expected);
    Fixture f(initial);
    // The limit comes after the text, so the row with six characters and a limit of 3 starts over
    // the limit.
    f.field->setMaxLength(maxLength);
    f.controller.setSelection(selectFrom, selectTo);
    if (paste) {
        QGuiApplication::clipboard()->setText(input);
        QTest::keyClick(f.edit(), Qt::Key_V, Qt::ControlModifier);
    } else {
        QTest::keyClicks(f.edit(), input);
    }
    QCOMPARE(f.controller.text(), expected);
    // Input refused in full must leave no report at all; otherwise the last report has to equal
    // the shortened text, not the raw input.
    if (expected != initial)
        QCOMPARE(f.reports().last(), expected);
    else
        QVERIFY(f.changes->isEmpty());
}

// A field over its limit must still accept edits that shorten the text: going from 6 to 5
// characters is allowed and reported although 5 still exceeds 3.
void TestOvTextField::overLongTextCanStillShrink()
{
    Fixture f(QStringLiteral("abcdef"));
    f.field->setMaxLength(3);
    f.controller.setSelection(6, 6);
    QTest::keyClick(f.edit(), Qt::Key_Backspace);
    QCOMPARE(f.reports(), QStringList{"abcde"});
}

// With one line, Return sends submitted with the current text and adds no break, and a break
// inside a paste is removed, so "c\nd" after "ab" gives "abcd".
void TestOvTextField::singleLineSubmitsAndDropsBreaks()
{
    Fixture f;
    f.field->setMaxLines(1);
    QSignalSpy submitted(f.field, &OvTextField::submitted);
    QTest::keyClicks(f.edit(), QStringLiteral("ab"));
    QTest::keyClick(f.edit(), Qt::Key_Return);
    QCOMPARE(submitted.size(), 1);
    QCOMPARE(submitted[0][0].toString(), QStringLiteral("ab"));
    QGuiApplication::clipboard()->setText(QStringLiteral("c\nd"));
    QTest::keyClick(f.edit(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(f.controller.text(), QStringLiteral("abcd"));
    // The caret has to count without the dropped break: two characters were there and two came in,
    // so it stands at 4.
    QCOMPARE(f.controller.value().extent, 4);
    QCOMPARE(f.reports().last(), QStringLiteral("abcd"));
    QCOMPARE(f.controller.document()->blockCount(), 1);
}

// Crosses three texts with three ways of input: the mark alone, the mark before plain characters,
// and two marks in a row, where losing just one of them would show as well.
void TestOvTextField::leadingZeroWidthNoBreakSpaceStays_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("input");
    const QString mark = QString(QChar(0xFEFF));
    for (const QString &input : {mark, mark + QStringLiteral(",!"), mark + mark + QStringLiteral("雪")}) {
        for (const char *way : {"typed", "committed", "pasted"}) {
            QTest::addRow("%s %d", way, int(input.size())) << QString::fromLatin1(way) << input;
        }
    }
}

// A U+FEFF that starts the text is a character of it like any other, whichever way it came in. Another program's
// copy is pasted in test_widgets_ov_text_field_clipboard.
void TestOvTextField::leadingZeroWidthNoBreakSpaceStays()
{
    QFETCH(QString, way);
    QFETCH(QString, input);
    Fixture f;
    f.edit()->setFocus();
    if (way == u"typed") {
        // The events are built by hand so that each character travels as the event's text with no
        // particular key code.
        for (const QChar c : input) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(f.edit(), &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(f.edit(), &release);
        }
    } else if (way == u"committed") {
        KitTest::sendCommit(f.edit(), input);
    } else {
        QGuiApplication::clipboard()->setText(input);
        QTest::keyClick(f.edit(), Qt::Key_V, Qt::ControlModifier);
    }
    // Both the controller and the edit's own plain text are compared, so the mark may not be lost
    // on the way between the two.
    QCOMPARE(f.controller.text(), input);
    QCOMPARE(f.edit()->toPlainText(), input);
    QCOMPARE(f.reports().last(), input);
}

// A page built anew over the same text (as for a new theme) puts a second field over the controller while the first
// is still there: the new one shows the text and the caret and takes the keys, the old one lets go of the text.
void TestOvTextField::aNewFieldTakesTheTextOver()
{
    Fixture f;
    KitTest::sendCommit(f.edit(), QStringLiteral("雪"));
    KitTest::sendCommit(f.edit(), QStringLiteral("夜"));
    // The caret goes between the two characters, a place the new field could not arrive at by
    // starting at 0 or at the end.
    f.controller.setSelection(1, 1);
    auto *fresh = new OvTextField(&f.controller, &f.window);
    f.window.layout()->addWidget(fresh);
    fresh->show();
    QCOMPARE(fresh->edit()->toPlainText(), QStringLiteral("雪夜"));
    QCOMPARE(fresh->edit()->textCursor().position(), 1);
    QVERIFY(f.edit()->toPlainText().isEmpty());
    // Starts after the new field has taken the text over, so the count of 1 below covers the
    // commit alone and nothing from the takeover.
    QSignalSpy freshChanges(fresh, &OvTextField::textChanged);
    fresh->edit()->setFocus();
    KitTest::sendCommit(fresh->edit(), QStringLiteral("中"));
    QCOMPARE(f.controller.text(), QStringLiteral("雪中夜"));
    QCOMPARE(fresh->edit()->toPlainText(), QStringLiteral("雪中夜"));
    QCOMPARE(freshChanges.size(), 1);
    // The old field reports nothing of the new keys, and typing into it changes nothing.
    QCOMPARE(f.reports(), QStringList({QStringLiteral("雪"), QStringLiteral("雪夜")}));
    // The old field is still alive and takes key events, but it is no longer tied to the
    // controller, so the shared text must not move.
    QTest::keyClicks(f.edit(), QStringLiteral("x"));
    QCOMPARE(f.controller.text(), QStringLiteral("雪中夜"));
    // Becomes null by itself when the field is destroyed, which the last check uses to confirm
    // that the old field is gone.
    const QPointer<OvTextField> old = f.field;
    delete f.field;
    // The window would have deleted the field later; after the early delete the pointer is cleared
    // and both spies are dropped, so f.edit() and f.reports() are off limits from here on.
    f.field = nullptr;
    f.changes.reset();
    f.selections.reset();
    // Deleting the old field must not disturb the controller or the new one: the caret still
    // stands behind "中", so "的" goes in there.
    KitTest::sendCommit(fresh->edit(), QStringLiteral("的"));
    QCOMPARE(f.controller.text(), QStringLiteral("雪中的夜"));
    QVERIFY(!old);
}

// Tab belongs to the text when the focus node inserts indents and no Ctrl, Alt or Meta is held.
// Otherwise the tab handler stays uncalled, and a plain Tab moves the focus on.
void TestOvTextField::tabKeys_data()
{
    QTest::addColumn<bool>("insertsIndent");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    // How many times the node's tab handler has to run: 1 when the field takes the key, 0 when it
    // passes it on.
    QTest::addColumn<int>("handled");
    // "keeps", "moves", or "any" where the window's own handling decides.
    QTest::addColumn<QString>("focus");

    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    QTest::newRow("tab in the body") << true << int(Qt::Key_Tab) << none << 1 << "keeps";
    // Shift does not take the key away from the text: Qt gives Shift+Tab as Key_Backtab, and the
    // handler runs for it as for Tab.
    QTest::newRow("shift+tab in the body") << true << int(Qt::Key_Backtab) << shift << 1 << "keeps";
    QTest::newRow("tab in a title") << false << int(Qt::Key_Tab) << none << 0 << "moves";
    // With Ctrl, Alt or Meta the key is the window's (changing tabs and the like): the text gets nothing.
    QTest::newRow("ctrl+tab in the body") << true << int(Qt::Key_Tab) << ctrl << 0 << "keeps";
    QTest::newRow("ctrl+shift+tab in the body") << true << int(Qt::Key_Backtab) << (ctrl | shift) << 0 << "keeps";
    QTest::newRow("alt+tab in the body") << true << int(Qt::Key_Tab) << Qt::KeyboardModifiers(Qt::AltModifier) << 0
                                         << "keeps";
    QTest::newRow("meta+tab in the body")
        << true << int(Qt::Key_Tab) << Qt::KeyboardModifiers(Qt::MetaModifier) << 0 << "any";
    QTest::newRow("ctrl+tab in a title") << false << int(Qt::Key_Tab) << ctrl << 0 << "keeps";
    QTest::newRow("alt+tab in a title") << false << int(Qt::Key_Tab) << Qt::KeyboardModifiers(Qt::AltModifier) << 0
                                        << "keeps";
}

void TestOvTextField::tabKeys()
{
    QFETCH(bool, insertsIndent);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, handled);
    QFETCH(QString, focus);
    Fixture f(QStringLiteral("正文"));
    OvFocusNode node(insertsIndent);
    int calls = 0;
    // The handler just counts and inserts nothing, so both texts must come out unchanged even in
    // the rows where the key is handled.
    node.setTabHandler([&] { ++calls; });
    f.field->setFocusNode(&node);
    // A widget has the keyboard focus only while its window is active. Activation may take a few
    // turns of the event loop, hence the wait before the key is sent.
    f.window.activateWindow();
    node.requestFocus();
    QTRY_VERIFY(node.hasFocus());
    QTest::keyClick(f.edit(), Qt::Key(key), modifiers);
    QCOMPARE(calls, handled);
    if (focus != QLatin1String("any")) {
        const bool keepsFocus = focus == QLatin1String("keeps");
        QCOMPARE(node.hasFocus(), keepsFocus);
        // The second field is the one place the focus can go to in this window, so exactly one of
        // the two must hold it.
        QCOMPARE(f.other->edit()->hasFocus(), !keepsFocus);
    }
    QCOMPARE(f.controller.text(), QStringLiteral("正文"));
    QCOMPARE(f.otherController.text(), QString());
}

// Walks the entries through an empty text, a text without a selection, a full selection and a
// read-only field, and runs two of them through their actions.
void TestOvTextField::menuEntriesFollowTheField()
{
    Fixture f;
    QGuiApplication::clipboard()->setText(QStringLiteral("剪贴"));
    // Asks for the entries anew at each call, since whether an entry is enabled depends on the
    // text, selection, clipboard and read-only state of that moment.
    auto states = [&] {
        QList<bool> out;
        for (const OvTextField::MenuEntry &entry : f.field->menuEntries())
            out << entry.enabled;
        return out;
    };
    QStringList titles;
    for (const OvTextField::MenuEntry &entry : f.field->menuEntries())
        titles << entry.title;
    QCOMPARE(titles, (QStringList{"全选  Ctrl+A", "剪切  Ctrl+X", "复制  Ctrl+C", "粘贴  Ctrl+V"}));
    // In the order select all, cut, copy, paste: an empty text leaves nothing to select or copy,
    // while the clipboard already holds something to paste.
    QCOMPARE(states(), (QList<bool>{false, false, false, true}));

    f.controller.setText(QStringLiteral("一段话"));
    QCOMPARE(states(), (QList<bool>{true, false, false, true}));
    f.field->menuEntries()[0].action();
    QCOMPARE(f.controller.value().start(), 0);
    QCOMPARE(f.controller.value().end(), 3);
    QCOMPARE(states(), (QList<bool>{true, true, true, true}));

    // Everything is selected at this point, so the paste replaces the whole text. The earlier
    // setText was a program write, which makes this the one report.
    f.field->menuEntries()[3].action();
    QCOMPARE(f.reports(), QStringList{"剪贴"});
    f.edit()->setReadOnly(true);
    // The paste used up the selection, so all is selected again; without that, copy would be
    // disabled for want of a selection and not show the effect of read-only.
    f.field->menuEntries()[0].action();
    QCOMPARE(states(), (QList<bool>{true, false, true, false}));

    // A right click asks the installed presenter, at the pointer.
    QList<OvTextField::MenuEntry> shown;
    OvTextField::setMenuPresenter(
        [&](OvTextField *, const QPoint &, QList<OvTextField::MenuEntry> entries) { shown = entries; });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), f.edit()->viewport()->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(f.edit()->viewport(), &event);
    // The presenter is shared by all fields and captures a local list by reference, so it has to
    // be taken out before this test returns.
    OvTextField::setMenuPresenter({});
    QCOMPARE(shown.size(), 4);
}

// Follows a right click to the list popup it opens and checks that the popup offers the field's
// four entries and that tapping one acts on the controller.
void TestOvTextField::rightClickOpensTheKitMenu()
{
    TestWindow window(QSize(400, 300));
    auto *page = new QWidget;
    OvTextEditingController controller(QStringLiteral("一段话"));
    auto *field = new OvTextField(&controller, page);
    field->setGeometry(10, 10, 300, 100);
    window.navigator()->pushPage(page);
    TestWindow::settle();
    // Selecting two of the three characters enables cut and copy and still leaves select all
    // something to do: its tap moves the end from 2 to 3.
    controller.setSelection(0, 2);
    QWidget *viewport = field->edit()->viewport();
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), viewport->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(viewport, &event);
    QVERIFY(PopupUtils::isShowing());
    const OvListPopup *list = PopupUtils::current()->findChild<OvListPopup *>();
    QVERIFY(list);
    QStringList titles;
    QList<bool> enabled;
    for (const OvPopupItem &item : list->items()) {
        titles << item.title;
        enabled << item.enabled;
    }
    QCOMPARE(titles, (QStringList{"全选  Ctrl+A", "剪切  Ctrl+X", "复制  Ctrl+C", "粘贴  Ctrl+V"}));
    // Paste is left out, as its state depends on what the clipboard holds and this test does not
    // set it.
    QCOMPARE(enabled.mid(0, 3), (QList<bool>{true, true, true}));
    list->items()[0].onTap();
    QCOMPARE(controller.value().end(), 3);
    PopupUtils::dismiss();
}

void TestOvTextField::focusWithoutACaretPutsItWhereThePressWas_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("a click") << "left";
    QTest::newRow("a right click") << "right";
    QTest::newRow("the keyboard") << "tab";
}

// A field holding a long text the program set has no caret yet. A press gives it the focus before the press itself
// reaches it: the caret goes where it was pressed, with any button, and the view stays. A focus from the keyboard
// puts the caret at the end.
void TestOvTextField::focusWithoutACaretPutsItWhereThePressWas()
{
    QFETCH(QString, how);
    TestWindow window(QSize(400, 400));
    auto *page = new QWidget;
    // Sixty paragraphs overflow the 200 pixel high field, so an unwanted jump to the end of the
    // text would show in the scroll bar.
    const QString text = QStringList(60, QStringLiteral("一段话，又一段话。")).join(u'\n');
    OvTextEditingController controller(text);
    OvTextEditingController otherController(QStringLiteral("别处"));
    auto *field = new OvTextField(&controller, page);
    field->setGeometry(10, 10, 300, 200);
    auto *other = new OvTextField(&otherController, page);
    other->setGeometry(10, 240, 300, 40);
    window.navigator()->pushPage(page);
    TestWindow::settle();
    // The focus starts in the other field, so that the press or the key is what brings it to the
    // field under test.
    other->edit()->setFocus();
    QTRY_VERIFY(other->edit()->hasFocus());
    QVERIFY(!controller.value().hasSelection());
    QScrollBar *bar = field->edit()->verticalScrollBar();
    // Without anything to scroll, the later check that the view stayed at 0 would pass whatever
    // happened.
    QVERIFY(bar->maximum() > 0);
    QCOMPARE(bar->value(), 0);

    QTextCursor fourth(field->edit()->document());
    // Three lines down and two characters to the right is a place that is neither the start nor
    // the end, so a caret put at either by default would be noticed.
    QVERIFY(fourth.movePosition(QTextCursor::Down, QTextCursor::MoveAnchor, 3));
    QVERIFY(fourth.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 2));
    // The cursor counts in the document and the controller in its text, so the position is
    // converted before the two are compared.
    const int pressed = controller.toTextPosition(fourth.position());
    // The field was created before the other one, so going backwards from there with Shift+Tab
    // reaches it.
    if (how == QLatin1String("tab"))
        QTest::keyClick(other->edit(), Qt::Key_Backtab, Qt::ShiftModifier);
    else
        QTest::mouseClick(field->edit()->viewport(), how == QLatin1String("left") ? Qt::LeftButton : Qt::RightButton,
            {}, field->edit()->cursorRect(fourth).center());
    // Closes a menu the right click may have opened, so that it does not stand in the way of the
    // focus check.
    PopupUtils::dismiss();
    QTRY_VERIFY(field->edit()->hasFocus());
    // Whatever the focus left to do after the press has run.
    bool turned = false;
    QTimer::singleShot(0, [&turned] { turned = true; });
    QTRY_VERIFY(turned);
    const bool byKeyboard = how == QLatin1String("tab");
    QCOMPARE(controller.value().extent, byKeyboard ? int(text.size()) : pressed);
    // Base and extent together mean a bare caret: gaining the focus must not select anything.
    QCOMPARE(controller.value().base, controller.value().extent);
    QCOMPARE(bar->value(), byKeyboard ? bar->maximum() : 0);
}

// The controller knows all 2000 matches, but the edit keeps marks just for those in view, so the
// marks have to be worked out again on scrolling, typing and a change of the current match.
void TestOvTextField::findMarksOnlyTheVisibleMatches()
{
    QStringList paragraphs;
    for (int i = 0; i < 2000; ++i)
        paragraphs << QStringLiteral("他的第%1段。").arg(i);
    Fixture f(paragraphs.join(u'\n'));
    f.controller.find(QStringLiteral("的"));
    const QList<FindBean> &beans = f.controller.findBeans();
    QCOMPARE(beans.size(), 2000);
    // Fetches the marks afresh at each use, because they are replaced as the view, the text or the
    // current match changes.
    auto marks = [&] { return f.edit()->findMarks(); };
    QVERIFY(!marks().isEmpty());
    QVERIFY(marks().size() < 40);
    // Each paragraph reads like "他的第0段。", so its match sits one character in, and the first mark
    // starts at 1.
    QCOMPARE(marks()[0].start, 1);
    QCOMPARE(marks()[0].background.rgba(), OvFindHighlighter::otherColor);
    QCOMPARE(marks()[0].text.rgba(), OvFindHighlighter::textColor);
    // The index counts through all matches. The view is at the top, where marks and matches line
    // up, so match 1 is also mark 1.
    f.controller.setFindIndex(1);
    QCOMPARE(marks()[1].background.rgba(), OvFindHighlighter::currentColor);
    QCOMPARE(marks()[0].background.rgba(), OvFindHighlighter::otherColor);

    // At the bottom, the marks must come from the end of the list and include the very last match.
    f.edit()->verticalScrollBar()->setValue(f.edit()->verticalScrollBar()->maximum());
    QVERIFY(marks().first().start > beans[1500].start);
    QCOMPARE(marks().last().start, beans.last().start);

    // Typing before the marks keeps them on their characters.
    f.edit()->verticalScrollBar()->setValue(0);
    f.controller.setSelection(0, 0);
    // The text now begins "的他的": the new character is a match at 0, and the one that was at 1 has
    // moved to 2.
    KitTest::sendCommit(f.edit(), QStringLiteral("的"));
    QCOMPARE(f.controller.findBeans().size(), 2001);
    QCOMPARE(marks()[0].start, 0);
    QCOMPARE(marks()[1].start, 2);
    // The marks are painted by the field itself, never as Qt's extra selections.
    QVERIFY(f.edit()->extraSelections().isEmpty());

    // An empty key ends the search, and the marks have to go with it.
    f.controller.find(QString());
    QVERIFY(marks().isEmpty());
}

// Lays out three differently styled fields and takes a picture of them: an empty title that shows
// its hint, a body with matches and a selection, and a short single-line box with a prefix and a
// border.
void TestOvTextField::looksRight()
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    OvTextEditingController body(QStringLiteral("　　我的书的封面还没画好，的确。\n　　第二段很长很长，会折成好几行，看"
                                                "看行距是不是一样宽，选区是不是整行高。"));
    OvTextEditingController title;
    OvTextEditingController hex(QStringLiteral("1073D3"));
    auto *titleField = new OvTextField(&title, &window);
    titleField->setMaxLines(1);
    titleField->setTextAlign(Qt::AlignHCenter);
    titleField->setTextStyle(OvTextStyle{.fontSize = 20, .fontWeight = 700});
    titleField->setDecoration(OvInputDecoration{.hintText = QStringLiteral("无标题章节"),
        .hintStyle = OvTextStyle{.fontSize = 20, .color = QColor(0xFFCCCCCC)}});
    auto *bodyField = new OvTextField(&body, &window);
    bodyField->setTextStyle(OvTextStyle{.fontSize = 16, .color = QColor(0xFF222222), .height = 1.8});
    auto *hexField = new OvTextField(&hex, &window);
    hexField->setMaxLines(1);
    // The six characters set above fill this limit exactly; the "# " prefix belongs to the
    // decoration, not to the controller's text.
    hexField->setMaxLength(6);
    hexField->setBoxHeight(30);
    hexField->setFixedWidth(180);
    hexField->setTextStyle(OvTextStyle{.fontSize = 12.5, .color = QColor(0xFF666666)});
    hexField->setDecoration(OvInputDecoration{.prefixText = QStringLiteral("# "),
        .prefixStyle = OvTextStyle{.fontSize = 12.5, .color = QColor(0xFF666666)},
        .contentPadding = QMargins(10, 0, 0, 0),
        .borderColor = QColor(0xFFCCCCCC),
        .borderRadius = 5});
    layout->addWidget(titleField);
    layout->addWidget(bodyField, 1);
    layout->addWidget(hexField);
    window.resize(320, 300);
    window.show();
    body.find(QStringLiteral("的"));
    body.setFindIndex(1);
    // The first paragraph is 16 characters long, so the second begins at 17 and the selection lies
    // wholly inside it, away from the marked matches.
    body.setSelection(20, 40);
    // The window must be on screen before the picture is taken, or the fields might not have been
    // laid out and painted yet.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    KitTest::grab(&window, QStringLiteral("ov_text_field"), QStringLiteral("fields"));
    // The first paragraph holds the character three times and the second not at all. Marks exist
    // for visible matches, so 3 also shows that the whole first paragraph is in view.
    QCOMPARE(bodyField->edit()->findMarks().size(), 3);
}

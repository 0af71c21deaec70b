#include "test_ov_display_cuts.h"

#include <algorithm>
#include <memory>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QInputMethodEvent>
#include <QMouseEvent>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextDocument>

#include "core/utils/string_utils.h"
#include "support/display_pieces.h"
#include "widgets/ov_text_field/ov_display_cuts.h"
#include "widgets/ov_text_field/ov_line_height_layout.h"
#include "widgets/ov_text_field/ov_plain_text_edit.h"
#include "widgets/ov_text_field/ov_text_editing_controller.h"

namespace {

constexpr int pieceLength = 40;

const QStringList &proseWords()
{
    static const QStringList words
        = {QStringLiteral("夜色"), QStringLiteral("沉沉"), QStringLiteral("，"), QStringLiteral("江面上"),
            QStringLiteral("只剩"), QStringLiteral("一盏孤灯"), QStringLiteral("随波起伏"), QStringLiteral("。"),
            QStringLiteral("Lantern "), QStringLiteral("42"), QStringLiteral("“好！”"), QStringLiteral("……")};
    return words;
}

// Characters of more than one unit: outside the basic plane, with combining marks, and emoji sequences (a flag,
// a skin tone, a family joined by U+200D, a heart with its variation selector).
const QStringList &compositeWords()
{
    static const QStringList words = {QStringLiteral("𠮷"), QStringLiteral("😀"), QStringLiteral("😁"),
        QStringLiteral("e\u0301"), QStringLiteral("🇨🇳"), QStringLiteral("👍🏽"), QStringLiteral("👨\u200D👩\u200D👧"),
        QStringLiteral("❤\uFE0F"), QStringLiteral("字"), QStringLiteral("，"), QStringLiteral("ab")};
    return words;
}

// Chinese prose with commas, full stops and a few Latin words and digits, so lines end at different places; or,
// with composite, text that is mostly characters of several units. Never ends inside a character.
QString prose(int characters, quint32 seed, bool composite = false)
{
    const QStringList &words = composite ? compositeWords() : proseWords();
    QRandomGenerator random(seed);
    QString out;
    while (out.size() < characters)
        out += words.at(random.bounded(int(words.size())));
    if (!composite)
        return out.left(characters);
    return out;
}

// A field shown at a fixed size, with or without pieces.
struct Field
{
    std::unique_ptr<OvTextEditingController> controller;
    std::unique_ptr<OvPlainTextEdit> edit;

    Field(const QString &text, bool pieces, QSize size = QSize(300, 360))
        : controller(std::make_unique<OvTextEditingController>(text))
        , edit(std::make_unique<OvPlainTextEdit>())
    {
        controller->document()->setUndoRedoEnabled(false);
        if (pieces)
            controller->setPieceLength(pieceLength);
        edit->setController(controller.get());
        QFont font(QStringLiteral("Noto Sans CJK SC"));
        font.setPixelSize(16);
        edit->setFont(font);
        controller->document()->setDefaultFont(font);
        controller->layout()->setLineHeight(28);
        edit->resize(size);
        edit->show();
        QVERIFY(QTest::qWaitForWindowExposed(edit.get()));
        settle();
    }

    void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    // Characters committed one by one, as an input method types them.
    void type(const QString &characters)
    {
        for (const QChar c : characters) {
            QInputMethodEvent commit;
            commit.setCommitString(QString(c));
            QApplication::sendEvent(edit.get(), &commit);
        }
    }

    // The text the view shows, without the caret (only one of two fields can have the focus) and without the
    // scroll bar (the range counts pieces below the view before they are fitted to their lines).
    QImage picture()
    {
        edit->clearFocus();
        settle();
        return edit->viewport()->grab().toImage();
    }
};

} // namespace

void TestOvDisplayCuts::positionsMapBetweenTextAndDocument()
{
    // Text "abcdefgh" cut before c and before f: the document is "ab|cde|fgh".
    OvDisplayCuts cuts;
    cuts.insert(5);
    cuts.insert(2);
    QCOMPARE(cuts.positions(), (QList<int>{2, 5}));
    QCOMPARE(cuts.documentText(QStringLiteral("abcdefgh"), 0, 10), QStringLiteral("ab\u2029cde\u2029fgh"));
    QCOMPARE(cuts.documentText(QStringLiteral("abcdefgh"), 2, 5), QStringLiteral("\u2029cde\u2029"));
    struct Row
    {
        int text;
        int document;
        int documentBefore;
    };
    for (const Row row : {Row{0, 0, 0}, Row{1, 1, 1}, Row{2, 3, 2}, Row{4, 5, 5}, Row{5, 7, 6}, Row{8, 10, 10}}) {
        QCOMPARE(cuts.toDocument(row.text), row.document);
        QCOMPARE(cuts.toDocumentBefore(row.text), row.documentBefore);
        QCOMPARE(cuts.toText(row.document), row.text);
        QCOMPARE(cuts.toText(row.documentBefore), row.text);
    }
    QCOMPARE(cuts.separatorIndex(2), 0);
    QCOMPARE(cuts.separatorIndex(6), 1);
    QCOMPARE(cuts.separatorIndex(3), -1);

    // Where a cut may stand: inside a paragraph, not inside a surrogate pair, before a combining mark, inside a
    // flag or between an emoji and its skin tone.
    const QString text = QStringLiteral("ab\ncd") + QString::fromUcs4(U"\U0001F600") + QStringLiteral("e\u0301f")
        + QStringLiteral("🇨🇳👍🏽g");
    for (const auto &[at, fits] :
        {std::pair{0, false}, {1, true}, {2, false}, {3, false}, {4, true}, {6, false}, {7, true}, {8, false},
            {9, true}, {10, true}, {12, false}, {14, true}, {16, false}, {18, true}, {int(text.size()), false}})
        QVERIFY2(OvDisplayCuts::fits(text, at) == fits, qPrintable(QString::number(at)));

    // Where a paragraph starts, also in paragraphs longer than the stretches it is looked for in, with line breaks
    // at, before and after their edges.
    QString paragraphs(20'000, u'字');
    for (const int at : {0, 4095, 4096, 4097, 8191, 12'000, 12'001, 19'999})
        paragraphs[at] = u'\n';
    for (const int at :
        {-1, 0, 1, 4095, 4096, 4097, 4098, 8191, 8192, 12'000, 12'001, 12'002, 16'384, 19'999, 20'000, 20'001}) {
        const int expected = at > 0 ? int(paragraphs.lastIndexOf(u'\n', qMin(at, 20'000) - 1)) + 1 : 0;
        QVERIFY2(OvDisplayCuts::paragraphStart(paragraphs, at) == expected, qPrintable(QString::number(at)));
    }
    QCOMPARE(OvDisplayCuts::paragraphStart(QString(10'000, u'字'), 9'000), 0);
}

void TestOvDisplayCuts::documentEditsMoveAndDropCuts()
{
    struct Row
    {
        const char *name;
        int position;
        int removed;
        int added;
        QList<int> cuts;
        OvDisplayCuts::TextEdit edit;
    };
    // Document "ab|cde|fgh" (cuts at text 2 and 5).
    const QList<Row> rows = {
        {"insert before both", 1, 0, 2, {4, 7}, {1, 0, 2}},
        {"insert at a piece's start", 3, 0, 1, {2, 6}, {2, 0, 1}},
        {"insert at a piece's end", 2, 0, 1, {3, 6}, {2, 0, 1}},
        {"remove a separator alone", 2, 1, 0, {5}, {2, 0, 0}},
        {"remove across a separator", 4, 4, 1, {2}, {3, 3, 1}},
        {"replace everything", 0, 10, 3, {}, {0, 8, 3}},
    };
    for (const Row &row : rows) {
        OvDisplayCuts cuts;
        cuts.insert(2);
        cuts.insert(5);
        const OvDisplayCuts::TextEdit edit = cuts.applyDocumentEdit(QStringLiteral("abcdefgh"), row.position, row.removed, row.added);
        // Compared element by element: Qt's list comparison hands two empty lists' null data to memcmp.
        QVERIFY2(std::ranges::equal(cuts.positions(), row.cuts), row.name);
        QVERIFY2(edit.position == row.edit.position && edit.removed == row.edit.removed && edit.added == row.edit.added,
            row.name);
    }
}

// A controller alone: the document shows the long paragraph in pieces, the text has no break there, and program
// writes and edits of the document keep both in step.
void TestOvDisplayCuts::longParagraphsAreCutAndTheTextKeepsNoBreak()
{
    const QString longParagraph = prose(500, 1);
    OvTextEditingController controller(QStringLiteral("短句。\n") + longParagraph + QStringLiteral("\n尾声。"));
    controller.document()->setUndoRedoEnabled(false);
    controller.setPieceLength(pieceLength);
    QVERIFY(controller.displayCuts().size() >= 500 / (2 * pieceLength));
    QCOMPARE(controller.document()->blockCount(), 3 + int(controller.displayCuts().size()));
    QCOMPARE(DisplayPieces::shownText(controller), controller.text());
    QVERIFY(DisplayPieces::cutsFit(controller));

    QRandomGenerator random(7);
    for (int round = 0; round < 300; ++round) {
        const QString before = controller.text();
        const int length = int(before.size());
        const int at = random.bounded(length + 1);
        const int span = qMin(length - at, random.bounded(30));
        QString expected = before;
        switch (random.bounded(4)) {
        case 0: { // a program write of a changed text
            const QString put = prose(random.bounded(120), round);
            expected.replace(at, span, put);
            controller.setText(expected);
            break;
        }
        case 1: { // a line break typed
            expected.insert(at, u'\n');
            controller.setText(expected, OvTextEditingController::Origin::User);
            break;
        }
        default: { // an edit made on the document by a cursor, as the view makes them
            QTextCursor c(controller.document());
            c.setPosition(controller.toDocumentPosition(at));
            c.setPosition(
                span > 0 ? controller.toDocumentPositionBefore(at + span) : c.position(), QTextCursor::KeepAnchor);
            const QString put = prose(random.bounded(60), round + 1000);
            c.insertText(put);
            expected.replace(at, span, put);
            QCoreApplication::processEvents(); // the cuts of an edit outside an input are set right after it
            break;
        }
        }
        QCOMPARE(controller.text(), expected);
        QCOMPARE(DisplayPieces::shownText(controller), controller.text());
        QVERIFY2(DisplayPieces::cutsFit(controller), qPrintable(QStringLiteral("round %1").arg(round)));
    }
    controller.setPieceLength(0);
    QVERIFY(controller.displayCuts().isEmpty());
    QCOMPARE(DisplayPieces::shownText(controller), controller.text());
}

void TestOvDisplayCuts::editsThroughTheViewMatchAFieldWithoutPieces_data()
{
    QTest::addColumn<bool>("composite");
    QTest::newRow("prose") << false;
    QTest::newRow("characters of several units") << true;
}

// The same input sent to a field that shows pieces and to one that does not leaves both with the same text and
// selection, with the caret put on every kind of place, piece boundaries most of all: typing, compositions, deleting
// and moving by characters and words, line breaks, paste, and an input method replacing text around the caret. The
// text never holds half a character.
void TestOvDisplayCuts::editsThroughTheViewMatchAFieldWithoutPieces()
{
    QFETCH(bool, composite);
    const QString text = prose(400, 3, composite) + QStringLiteral("\n短句。\n") + prose(300, 4, composite);
    Field cut(text, true);
    Field whole(text, false);
    QVERIFY(!cut.controller->displayCuts().isEmpty());
    cut.edit->setFocus();
    whole.edit->setFocus();

    // A caret stands between characters, as the writer can put it.
    const auto boundary = [](const QString &now, int position) {
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, now);
        finder.setPosition(qBound(0, position, int(now.size())));
        if (!finder.isAtBoundary())
            finder.toPreviousBoundary();
        return int(finder.position());
    };
    const QString typed = composite ? QStringLiteral("𠮷") : QStringLiteral("月");
    const QString composed = composite ? QStringLiteral("👍🏽") : QStringLiteral("悦");
    const QString pasted = composite ? QStringLiteral("贴😀上的\n两🇨🇳行") : QStringLiteral("贴上的\n两行");
    QRandomGenerator random(11);
    for (int round = 0; round < 400; ++round) {
        // Deleting words and selections takes more than typing adds: the program writes a stretch of prose in
        // whenever the text has become shorter than it started, so the rounds keep long paragraphs in pieces to
        // work at. (Round 173 of the prose then deletes from a piece boundary to the end of the text, which once
        // made the view fit cuts while a cut was being taken out of the document.)
        if (whole.controller->text().size() < text.size()) {
            QString longer = whole.controller->text();
            longer.insert(boundary(longer, random.bounded(int(longer.size()) + 1)), prose(300, 100 + round, composite));
            for (Field *f : {&cut, &whole}) {
                f->controller->setText(longer);
                f->settle();
            }
        }
        const QString &now = whole.controller->text();
        int at = random.bounded(int(now.size()) + 1);
        const OvDisplayCuts &cuts = cut.controller->displayCuts();
        // Half the time at a piece boundary or a few units beside it.
        if (!cuts.isEmpty() && random.bounded(2) == 0)
            at = cuts.position(random.bounded(int(cuts.size()))) + random.bounded(7) - 3;
        at = boundary(now, at);
        const int extent = random.bounded(4) == 0 ? boundary(now, qMin(int(now.size()), at + random.bounded(60))) : at;
        const bool replacing = round / 10 % 2 == 1 && extent == at;
        const int replaceFrom = replacing ? boundary(now, qMax(0, at - random.bounded(8))) : at;
        const int replaceLength = replacing
            ? boundary(now, replaceFrom + random.bounded(qMin(16, int(now.size()) - replaceFrom) + 1)) - replaceFrom
            : 0;
        QString step;
        for (Field *f : {&cut, &whole}) {
            f->controller->setSelection(at, extent);
            // Both views put the caret of a cut position on the same side for the keys below.
            const int kind = round % 10;
            if (kind == 0) {
                // Every other time the input method replaces characters around the caret as it commits.
                QInputMethodEvent commit;
                commit.setCommitString(typed, replaceFrom - at, replaceLength);
                QApplication::sendEvent(f->edit.get(), &commit);
                step = QStringLiteral("commit replacing %1+%2").arg(replaceFrom).arg(replaceLength);
            } else if (kind == 1) {
                QInputMethodEvent preedit(QStringLiteral("yue"), {});
                QApplication::sendEvent(f->edit.get(), &preedit);
                QInputMethodEvent commit;
                commit.setCommitString(composed);
                QApplication::sendEvent(f->edit.get(), &commit);
                step = QStringLiteral("compose");
            } else if (kind == 2 || kind == 3) {
                // Before every other deletion the program writes an emoji at the caret and turns it into its
                // neighbour in the table, as a replacement or an undo does: only its second unit changes. The key
                // then deletes it.
                if (composite && round / 10 % 2 == 0 && at == extent) {
                    OvTextValue value{f->controller->text(), at, at};
                    value.text.insert(at, QStringLiteral("😁"));
                    f->controller->setValue(value, OvTextEditingController::Origin::User);
                    value.text.replace(at, 2, QStringLiteral("😀"));
                    const int caret = kind == 2 ? at + 2 : at;
                    value.base = value.extent = caret;
                    f->controller->setValue(value, OvTextEditingController::Origin::User);
                }
                QTest::keyClick(f->edit.get(), kind == 2 ? Qt::Key_Backspace : Qt::Key_Delete);
                step = kind == 2 ? QStringLiteral("backspace") : QStringLiteral("delete");
            } else if (kind == 4) {
                QTest::keyClick(f->edit.get(), Qt::Key_Return);
                step = QStringLiteral("return");
            } else if (kind == 5) {
                QTest::keyClicks(f->edit.get(), QStringLiteral("ab"));
                step = QStringLiteral("keys");
            } else if (kind == 6) {
                // Moving and selecting by words, both ways.
                const int variant = round / 10 % 4;
                const Qt::KeyboardModifiers modifiers
                    = variant >= 2 ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ControlModifier;
                QTest::keyClick(f->edit.get(), variant % 2 == 0 ? Qt::Key_Right : Qt::Key_Left, modifiers);
                step = QStringLiteral("word move %1").arg(variant);
            } else if (kind == 7) {
                QTest::keyClick(f->edit.get(), Qt::Key_Backspace, Qt::ControlModifier);
                step = QStringLiteral("delete a word before");
            } else if (kind == 8) {
                QTest::keyClick(f->edit.get(), Qt::Key_Delete, Qt::ControlModifier);
                step = QStringLiteral("delete a word after");
            } else {
                QApplication::clipboard()->setText(pasted);
                QTest::keyClick(f->edit.get(), Qt::Key_V, Qt::ControlModifier);
                step = QStringLiteral("paste");
            }
            f->settle();
        }
        const QString where = QStringLiteral("round %1, %2 at %3-%4").arg(round).arg(step).arg(at).arg(extent);
        QVERIFY2(cut.controller->text() == whole.controller->text(), qPrintable(where));
        QVERIFY2(cut.controller->value() == whole.controller->value(), qPrintable(where));
        QVERIFY2(DisplayPieces::shownText(*cut.controller) == cut.controller->text(), qPrintable(where));
        QVERIFY2(StringUtils::wellFormed(cut.controller->text()) == cut.controller->text(), qPrintable(where));
        QVERIFY2(DisplayPieces::cutsFit(*cut.controller), qPrintable(where));
    }
}

// With its cuts where the lines end, a paragraph in pieces draws exactly as the same paragraph laid out whole:
// after loading, typing, scrolling and a change of width.
void TestOvDisplayCuts::piecesLookLikeTheWholeParagraph()
{
    const QString text = QStringLiteral("　　") + prose(1500, 5) + QStringLiteral("\n　　") + prose(200, 6);
    Field cut(text, true);
    Field whole(text, false);
    QVERIFY(cut.controller->displayCuts().size() > 10);
    for (Field *f : {&cut, &whole}) {
        f->controller->setSelection(0, 0);
        f->edit->verticalScrollBar()->setValue(0);
    }
    QCOMPARE(cut.picture(), whole.picture());

    for (Field *f : {&cut, &whole}) {
        f->edit->setFocus();
        f->controller->setSelection(30, 30);
        f->type(QStringLiteral("新加的字"));
    }
    QCOMPARE(cut.picture(), whole.picture());

    // Shown from the middle of the long paragraph on, then a few lines higher.
    for (Field *f : {&cut, &whole})
        f->edit->revealPosition(800, 0);
    QCOMPARE(cut.picture(), whole.picture());
    for (Field *f : {&cut, &whole})
        f->edit->verticalScrollBar()->setValue(f->edit->verticalScrollBar()->value() - 3);
    QCOMPARE(cut.picture(), whole.picture());

    // A narrower view breaks every line elsewhere: what a view keeps at its top differs then, so both show the
    // same place again.
    for (Field *f : {&cut, &whole}) {
        f->edit->resize(237, 360);
        f->settle();
        f->edit->revealPosition(1000, 0);
    }
    QCOMPARE(cut.picture(), whole.picture());

    // Typing in the middle of the view reflows what follows it, pieces included.
    const auto [from, to] = whole.edit->visibleRange();
    const int middle = (from + to) / 2;
    for (Field *f : {&cut, &whole}) {
        f->controller->setSelection(middle, middle);
        f->type(QStringLiteral("再添几个字"));
        QTest::keyClick(f->edit.get(), Qt::Key_Backspace);
    }
    QCOMPARE(cut.picture(), whole.picture());
    QCOMPARE(cut.controller->text(), whole.controller->text());
}

// Laying out a block while the view paints, or measures what is on screen, may move the scroll bar (the block
// turned out to have more lines than counted), and the view then fits the cuts on screen. Fitted there and then, a
// cut moved took a block out of the document under the paint: a chapter of one long paragraph crashed as it was
// first shown. The fitting waits for the end of the paint now.
void TestOvDisplayCuts::aLongParagraphIsShownWhateverItsLayoutMovesWhilePainting()
{
    for (const quint32 seed : {29, 30, 31, 32, 33}) {
        for (const int length : {2'000, 3'000, 4'000}) {
            const QString text = QStringLiteral("　　") + prose(length, seed);
            Field f(text, true);
            const QString where = QStringLiteral("seed %1, %2 characters").arg(seed).arg(length);
            f.edit->revealPosition(length / 2, 0.5);
            f.settle();
            f.edit->setFocus();
            f.controller->setSelection(length / 2, length / 2);
            f.type(QStringLiteral("字"));
            f.settle();
            QVERIFY2(DisplayPieces::shownText(*f.controller) == f.controller->text(), qPrintable(where));
            QVERIFY2(!f.edit->viewport()->grab().isNull(), qPrintable(where));
        }
    }
}

// Shown far into a long paragraph, the piece at the view's top has its cut fitted from above once: the cut before it
// moves, out of sight. Typing past that piece's first word changes nothing of the line before its cut, so no cut
// above the view moves again. Each keystroke used to fit it from above anew, moving the cut before it back and forth
// (laying out the two pieces beside it each time) or walking it back a line at a time.
void TestOvDisplayCuts::typingFarIntoAPieceLeavesTheCutsAboveIt()
{
    const QString text = QStringLiteral("　　") + prose(60'000, 31);
    for (const int shownFrom : {24'000, 37'000, 50'000}) {
        // Pieces of a few screens, as the editor's are.
        Field f(text, false);
        f.controller->setPieceLength(300);
        f.settle();
        f.edit->revealPosition(shownFrom, 0);
        f.settle();
        const OvDisplayCuts &cuts = f.controller->displayCuts();
        // The caret goes into the piece at the view's top, on screen and past the piece's first word.
        const int topStart = f.edit->visibleRange().first;
        const qsizetype topCut = cuts.lowerBound(topStart);
        QVERIFY(topCut > 0 && topCut + 1 < cuts.size() && cuts.position(topCut) == topStart);
        const int caret = qMax(topStart + 40, shownFrom + 20);
        QVERIFY(caret < cuts.position(topCut + 1));
        f.edit->setFocus();
        f.controller->setSelection(caret, caret);
        f.type(QStringLiteral("字"));
        f.settle();
        const QList<int> above = cuts.positions().first(topCut + 1);
        QString expected = text;
        expected.insert(caret, QStringLiteral("字又添了几个字"));
        const qint64 laidOut = f.controller->layout()->laidOutCharacters();
        f.type(QStringLiteral("又添了几个字"));
        f.settle();
        const QString where = QStringLiteral("shown from %1").arg(shownFrom);
        QVERIFY2(std::ranges::equal(cuts.positions().first(topCut + 1), above), qPrintable(where));
        QCOMPARE(f.controller->text(), expected);
        QCOMPARE(DisplayPieces::shownText(*f.controller), expected);
        // Each keystroke lays out its own piece and the one below it on screen, whose cut moves with the text.
        const qint64 perKeystroke = (f.controller->layout()->laidOutCharacters() - laidOut) / 6;
        QVERIFY2(perKeystroke <= 3 * 300, qPrintable(where + QStringLiteral(": ") + QString::number(perKeystroke)));
    }
}

void TestOvDisplayCuts::copyAcrossAPieceBoundaryHasNoBreak()
{
    const QString text = prose(300, 8);
    Field f(text, true);
    const int at = f.controller->displayCuts().position(0);
    f.edit->setFocus();
    f.controller->setSelection(at - 5, at + 5);
    QTest::keyClick(f.edit.get(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), text.mid(at - 5, 10));
    QTest::keyClick(f.edit.get(), Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), text.mid(at - 5, 10));
    QCOMPARE(f.controller->text(), text.left(at - 5) + text.mid(at + 5));
}

void TestOvDisplayCuts::typingOverASelectionEndingAtAPieceBoundary_data()
{
    QTest::addColumn<QString>("selecting");
    QTest::addColumn<QString>("typed");
    for (const char *selecting : {"drag to a piece's start", "shift right onto a piece's end",
             "shift right over a piece boundary", "shift right from a piece's end", "shift left onto a piece's start",
             "shift left over a piece boundary", "shift left from a piece's start"}) {
        for (const char *typed : {"return", "pasted line break", "character", "backspace"})
            QTest::addRow("%s, %s", selecting, typed) << QString::fromLatin1(selecting) << QString::fromLatin1(typed);
    }
}

// The writer's own selection may end on either side of a piece boundary's separator: dragged to the start of a
// piece, or moved onto the boundary with the keys. A key that goes over the boundary takes the separator and the
// character after it, so no selection holds the separator alone. What is typed over it replaces the selected
// characters, and a line break typed there is kept, not taken for the boundary.
void TestOvDisplayCuts::typingOverASelectionEndingAtAPieceBoundary()
{
    QFETCH(QString, selecting);
    QFETCH(QString, typed);
    const QString text = prose(300, 9);
    Field f(text, true);
    f.edit->setFocus();
    const OvDisplayCuts &cuts = f.controller->displayCuts();
    QVERIFY(cuts.size() > 2);
    // The boundary in view, its cuts moved to where the lines end.
    f.controller->setSelection(cuts.position(1), cuts.position(1));
    f.edit->revealPosition(cuts.position(1), 0.5);
    f.settle();
    const int at = cuts.position(1);
    const int separator = cuts.separatorAt(1);
    // The selection in document positions and the characters of the text it holds.
    int anchor = 0;
    int position = 0;
    int from = at - 3;
    int to = at;
    if (selecting.startsWith(u"drag")) {
        const auto pointAt = [&](int documentPosition) {
            QTextCursor c(f.controller->document());
            c.setPosition(documentPosition);
            return f.edit->cursorRect(c).center();
        };
        const QPoint start = pointAt(separator - 3);
        const QPoint end = pointAt(separator + 1);
        QTest::mousePress(f.edit->viewport(), Qt::LeftButton, {}, start);
        QMouseEvent move(
            QEvent::MouseMove, end, f.edit->viewport()->mapToGlobal(end), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(f.edit->viewport(), &move);
        QTest::mouseRelease(f.edit->viewport(), Qt::LeftButton, {}, end);
        anchor = separator - 3;
        position = separator + 1;
    } else {
        // Shift+arrows from a caret `start` characters from the boundary (on the side the arrows come from), as many
        // times as reach it (`over` times one more): a step over the boundary takes its separator and the character
        // after it, never the separator alone.
        const bool right = selecting.startsWith(u"shift right");
        const bool over = selecting.contains(u"over");
        const int start = selecting.contains(u"from") ? 0 : 3;
        const int presses = start + (start == 0 || over ? 1 : 0);
        if (right && start == 0) {
            // The caret at the end of the piece before the boundary.
            f.controller->setSelection(at - 1, at - 1);
            QTest::keyClick(f.edit.get(), Qt::Key_Right);
            QCOMPARE(f.edit->textCursor().position(), separator);
        } else {
            f.controller->setSelection(right ? at - start : at + start, right ? at - start : at + start);
        }
        const int caret = f.edit->textCursor().position();
        for (int i = 0; i < presses; ++i)
            QTest::keyClick(f.edit.get(), right ? Qt::Key_Right : Qt::Key_Left, Qt::ShiftModifier);
        anchor = caret;
        const bool crossed = presses > start;
        if (right) {
            position = crossed ? separator + 2 : separator;
            from = at - start;
            to = crossed ? at + 1 : at;
        } else {
            position = crossed ? separator - 1 : separator + 1;
            from = crossed ? at - 1 : at;
            to = at + start;
        }
    }
    f.settle();
    QCOMPARE(f.edit->textCursor().anchor(), anchor);
    QCOMPARE(f.edit->textCursor().position(), position);

    QString expected = text;
    if (typed == u"return") {
        QTest::keyClick(f.edit.get(), Qt::Key_Return);
        expected.replace(from, to - from, QStringLiteral("\n"));
    } else if (typed == u"pasted line break") {
        QApplication::clipboard()->setText(QStringLiteral("\n"));
        QTest::keyClick(f.edit.get(), Qt::Key_V, Qt::ControlModifier);
        expected.replace(from, to - from, QStringLiteral("\n"));
    } else if (typed == u"character") {
        QTest::keyClicks(f.edit.get(), QStringLiteral("x"));
        expected.replace(from, to - from, QStringLiteral("x"));
    } else {
        QTest::keyClick(f.edit.get(), Qt::Key_Backspace);
        expected.remove(from, to - from);
    }
    f.settle();
    QCOMPARE(f.controller->text(), expected);
    QCOMPARE(DisplayPieces::shownText(*f.controller), expected);
    QVERIFY(DisplayPieces::cutsFit(*f.controller));
}

// A long paragraph written by the program, pasted or made by a replacement goes into the document in pieces at once:
// Qt lays out only the pieces near the view, however long the paragraph. Written as one block, it was laid out whole
// for the edit, again for the caret, and once more for every cut made in it afterwards.
void TestOvDisplayCuts::longParagraphsAreLaidOutOnlyNearTheView()
{
    // A screen of the field holds about 200 characters; the bound is twenty of them, a few times what one look at
    // the view lays out, and the same for each size.
    constexpr qint64 nearTheView = 4000;
    for (const int length : {20'000, 60'000}) {
        Field f(QString(), true);
        f.edit->setFocus();
        const OvLineHeightLayout *layout = f.controller->layout();
        const auto laidOutBy = [&](const auto &step) {
            const qint64 before = layout->laidOutCharacters();
            step();
            f.settle();
            f.edit->viewport()->repaint();
            return layout->laidOutCharacters() - before;
        };
        const QString size = QString::number(length);

        // Opened as a chapter is: the program writes the text.
        const QString paragraph = prose(length, 21);
        qint64 laidOut = laidOutBy([&] { f.controller->setText(paragraph); });
        QVERIFY2(laidOut <= nearTheView, qPrintable(size + QStringLiteral(" written: ") + QString::number(laidOut)));
        QCOMPARE(f.controller->text(), paragraph);

        // Pasted into the middle, the caret after it.
        const QString pasted = prose(length, 22);
        QApplication::clipboard()->setText(pasted);
        f.controller->setSelection(length / 2, length / 2 + 10);
        laidOut = laidOutBy([&] { QTest::keyClick(f.edit.get(), Qt::Key_V, Qt::ControlModifier); });
        QVERIFY2(laidOut <= nearTheView, qPrintable(size + QStringLiteral(" pasted: ") + QString::number(laidOut)));
        QString expected = paragraph;
        expected.replace(length / 2, 10, pasted);
        QCOMPARE(f.controller->text(), expected);
        QCOMPARE(f.controller->value().start(), length / 2 + length);

        // A replacement of every "，" by a long stretch, as the user's edit.
        expected.replace(QStringLiteral("，"), prose(50, 23));
        laidOut = laidOutBy([&] { f.controller->setText(expected, OvTextEditingController::Origin::User); });
        QVERIFY2(laidOut <= nearTheView, qPrintable(size + QStringLiteral(" replaced: ") + QString::number(laidOut)));
        QCOMPARE(f.controller->text(), expected);
        QCOMPARE(DisplayPieces::shownText(*f.controller), expected);
        QVERIFY(DisplayPieces::cutsFit(*f.controller));
        QVERIFY(f.controller->displayCuts().size() >= expected.size() / (3 * pieceLength));
    }
}

void TestOvDisplayCuts::keysTakeWholeCharacters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("expected");
    const QString emoji = QStringLiteral("😀");
    // Qt's boundaries put the caret inside the pair after these scripts.
    for (const auto &[script, letter] : {std::pair{"Thai", u"ก"_qs}, {"Khmer", u"ក"_qs}, {"Myanmar", u"က"_qs}}) {
        const QString text = letter + emoji;
        QTest::addRow("%s, delete before an emoji", script) << text << 1 << u"delete"_qs << letter;
        QTest::addRow("%s, right over an emoji, typing", script) << text << 1 << u"right x"_qs << text + u"x"_qs;
        QTest::addRow("%s, left over an emoji, typing", script)
            << text << 3 << u"left x"_qs << letter + u"x"_qs + emoji;
        QTest::addRow("%s, backspace after an emoji", script) << text << 3 << u"backspace"_qs << letter;
        QTest::addRow("%s, an emoji selected, typing", script)
            << text + u"。"_qs << 1 << u"shift+right x"_qs << letter + u"x。"_qs;
    }
    QTest::newRow("backspace after a flag") << u"a🇨🇳"_qs << 5 << u"backspace"_qs << u"a"_qs;
    QTest::newRow("delete before the second flag of two") << u"🇨🇳🇺🇸"_qs << 4 << u"delete"_qs << u"🇨🇳"_qs;
    QTest::newRow("right over a flag, typing") << u"🇨🇳🇺🇸"_qs << 0 << u"right x"_qs << u"🇨🇳x🇺🇸"_qs;
    QTest::newRow("backspace after joined emoji") << u"a👨\u200D👩\u200D👧"_qs << 9 << u"backspace"_qs << u"a"_qs;
    QTest::newRow("backspace after a skin tone") << u"好👍🏽"_qs << 5 << u"backspace"_qs << u"好"_qs;
    QTest::newRow("backspace after a letter with its accent") << u"xe\u0301"_qs << 3 << u"backspace"_qs << u"x"_qs;
}

// Moving the caret by a character, selecting one and deleting one go over a whole character as the writer sees it:
// no key splits a surrogate pair or a cluster (a flag, an emoji with its skin tone or its joined parts, a letter with
// its marks), so the field never holds half a character. Qt's own boundaries fall inside the pair after Thai, Khmer
// and Myanmar letters: Delete there took half the emoji, and a letter typed after Right went between its halves.
void TestOvDisplayCuts::keysTakeWholeCharacters()
{
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(QString, keys);
    QFETCH(QString, expected);
    Field f(text, false);
    f.edit->setFocus();
    QTRY_VERIFY(f.edit->hasFocus());
    f.controller->setSelection(caret, caret);
    for (const QString &key : keys.split(u' ')) {
        if (key == u"delete")
            QTest::keyClick(f.edit.get(), Qt::Key_Delete);
        else if (key == u"backspace")
            QTest::keyClick(f.edit.get(), Qt::Key_Backspace);
        else if (key == u"right" || key == u"shift+right")
            QTest::keyClick(f.edit.get(), Qt::Key_Right, key == u"right" ? Qt::NoModifier : Qt::ShiftModifier);
        else if (key == u"left")
            QTest::keyClick(f.edit.get(), Qt::Key_Left);
        else
            QTest::keyClicks(f.edit.get(), key);
    }
    QCOMPARE(f.controller->text(), expected);
    QCOMPARE(StringUtils::wellFormed(f.controller->text()), expected);
}

namespace {

// Whether a cut at the position would split a character: between the halves of a pair, or between the two regional
// indicators of a flag (they pair up from the start of their run).
bool splitsCharacter(const QString &text, int position)
{
    if (text.at(position).isLowSurrogate())
        return true;
    const auto isIndicator = [&](int at) {
        return at >= 0 && at + 1 < text.size() && QChar::surrogateToUcs4(text.at(at), text.at(at + 1)) >= 0x1F1E6
            && QChar::surrogateToUcs4(text.at(at), text.at(at + 1)) <= 0x1F1FF;
    };
    if (!isIndicator(position) || !isIndicator(position - 2))
        return false;
    int before = 0;
    for (int at = position - 2; isIndicator(at); at -= 2)
        ++before;
    return before % 2 == 1;
}

QString splitCuts(const OvTextEditingController &controller)
{
    QStringList split;
    for (const int at : controller.displayCuts().positions()) {
        if (splitsCharacter(controller.text(), at))
            split << QString::number(at);
    }
    return split.join(u' ');
}

} // namespace

// A cut stands between whole characters, as the writer sees them, wherever the characters come from: after Thai
// (Qt's boundaries fall inside the pair that follows), deep in a run of flags (whose pairs are counted from the run's
// start, however far back it is), and after an edit that took one letter of a flag out and paired every later one
// anew.
void TestOvDisplayCuts::cutsStandBetweenWholeCharacters()
{
    const QString thai = u"ก😀"_qs;
    QVERIFY(OvDisplayCuts::fits(thai + thai, 1));
    QVERIFY(!OvDisplayCuts::fits(thai + thai, 2));
    QVERIFY(OvDisplayCuts::fits(thai + thai, 3));
    const QStringList flags{u"🇨🇳"_qs, u"🇺🇸"_qs, u"🇯🇵"_qs, u"🇫🇷"_qs};
    QString run = QStringLiteral("字");
    for (int i = 0; i < 30; ++i)
        run += flags.at(i % flags.size());
    for (int at = 1; at < run.size(); ++at)
        QVERIFY2(OvDisplayCuts::fits(run, at) == (at % 4 == 1), qPrintable(QString::number(at)));

    QString mixed;
    for (int i = 0; i < 100; ++i)
        mixed += thai;
    QString flagged = QStringLiteral("字");
    for (int i = 0; i < 120; ++i)
        flagged += flags.at(i % flags.size());
    for (const QString &text : {mixed, flagged}) {
        OvTextEditingController controller(text);
        controller.document()->setUndoRedoEnabled(false);
        controller.setPieceLength(pieceLength);
        QVERIFY(controller.displayCuts().size() > 3);
        QVERIFY2(splitCuts(controller).isEmpty(), qPrintable(splitCuts(controller)));
        QCOMPARE(DisplayPieces::shownText(controller), text);
    }

    // One letter of the first flag taken out: every later pair of the run is another flag now.
    OvTextEditingController controller(flagged);
    controller.document()->setUndoRedoEnabled(false);
    controller.setPieceLength(pieceLength);
    QString shorter = flagged;
    shorter.remove(1, 2);
    controller.setText(shorter, OvTextEditingController::Origin::User);
    QCoreApplication::processEvents();
    QCOMPARE(controller.text(), shorter);
    QVERIFY(!controller.displayCuts().isEmpty());
    QVERIFY2(splitCuts(controller).isEmpty(), qPrintable(splitCuts(controller)));
    QCOMPARE(DisplayPieces::shownText(controller), shorter);
}

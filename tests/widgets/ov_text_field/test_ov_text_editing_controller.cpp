#include "test_ov_text_editing_controller.h"

#include <functional>

#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include "widgets/kit_test_utils.h"
#include "widgets/ov_text_field/ov_find_utils.h"
#include "widgets/ov_text_field/ov_line_height_layout.h"
#include "widgets/ov_text_field/ov_text_diff.h"
#include "widgets/ov_text_field/ov_text_editing_controller.h"

using Edit = std::function<void(QTextDocument *)>;
Q_DECLARE_METATYPE(Edit)
Q_DECLARE_METATYPE(QList<FindBean>)

namespace {

Edit replaceRange(int from, int to, QString text)
{
    return [=](QTextDocument *document) {
        QTextCursor c(document);
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        c.insertText(text);
    };
}

// Random texts over a small alphabet and random edits of a controller's text, for the tests that compare what the
// controller keeps up to date with a full recount.
struct RandomEdits
{
    QRandomGenerator random;
    QString alphabet;

    QString text(int length)
    {
        QString out;
        for (int i = 0; i < length; ++i)
            out += alphabet.at(random.bounded(int(alphabet.size())));
        return out;
    }

    // Replaces up to `span` characters at a random place: as a program write (the changed middle of the whole text)
    // or as a typed edit through a cursor.
    void edit(OvTextEditingController &controller, bool programWrite, int span)
    {
        const int length = int(controller.text().size());
        const int at = int(random.bounded(length + 1));
        const int cut = int(random.bounded(qMin(span, length - at) + 1));
        const QString put = text(int(random.bounded(span)));
        if (programWrite) {
            controller.setText(QString(controller.text()).replace(at, cut, put));
            return;
        }
        QTextCursor cursor(controller.document());
        cursor.setPosition(at);
        cursor.setPosition(at + cut, QTextCursor::KeepAnchor);
        cursor.insertText(put);
    }
};

} // namespace

void TestOvTextEditingController::mirrorFollowsEveryEdit_data()
{
    QTest::addColumn<QString>("initial");
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<QString>("expected");

    QTest::newRow("insert in the middle") << "ab\ncd" << replaceRange(1, 1, "X") << "aXb\ncd";
    QTest::newRow("delete across paragraphs") << "ab\ncd\nef" << replaceRange(1, 7, "") << "af";
    QTest::newRow("split a paragraph") << "abcd" << replaceRange(2, 2, "\n") << "ab\ncd";
    QTest::newRow("replace everything") << "old\ntext" << replaceRange(0, 8, "new") << "new";
    QTest::newRow("document cleared") << "a\nb" << Edit([](QTextDocument *d) { d->clear(); }) << "";
    QTest::newRow("whole text set by Qt")
        << "a\nb" << Edit([](QTextDocument *d) { d->setPlainText(QStringLiteral("x\ny\nz")); }) << "x\ny\nz";
    // toPlainText() would turn these into a blank and a line break.
    QTest::newRow("no-break space and line separator kept")
        << "ab" << replaceRange(1, 1, QStringLiteral("\u00A0\u2028")) << QStringLiteral("a\u00A0\u2028b");
    QTest::newRow("formats only") << "abc" << Edit([](QTextDocument *d) {
        QTextCursor c(d);
        c.select(QTextCursor::Document);
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        c.mergeCharFormat(bold);
    }) << "abc";
}

void TestOvTextEditingController::mirrorFollowsEveryEdit()
{
    QFETCH(QString, initial);
    QFETCH(Edit, edit);
    QFETCH(QString, expected);
    OvTextEditingController controller(initial);
    QCOMPARE(controller.text(), initial);
    edit(controller.document());
    QCOMPARE(controller.text(), expected);
    QTextCursor all(controller.document());
    all.select(QTextCursor::Document);
    QCOMPARE(controller.text(), all.selectedText().replace(QChar::ParagraphSeparator, u'\n'));
}

void TestOvTextEditingController::setTextRewritesOnlyTheChangedRange()
{
    QStringList paragraphs;
    for (int i = 0; i < 200; ++i)
        paragraphs << QStringLiteral("第%1段。").arg(i);
    OvTextEditingController controller(paragraphs.join(u'\n'));
    QTextDocument *document = controller.document();
    const QTextBlock first = document->firstBlock();
    controller.layout()->blockBoundingRect(first);
    QVERIFY(first.layout()->lineCount() > 0);

    paragraphs[150] = QStringLiteral("改过的一段。");
    QSignalSpy changes(document, &QTextDocument::contentsChange);
    controller.setText(paragraphs.join(u'\n'));
    QCOMPARE(controller.text(), paragraphs.join(u'\n'));
    QCOMPARE(changes.size(), 1);
    QVERIFY(changes[0][0].toInt() > document->findBlockByNumber(149).position());
    // Paragraphs outside the change keep their layout.
    QVERIFY(first.layout()->lineCount() > 0);

    controller.setText(QStringLiteral("a\r\nb\rc\u2029d"));
    QCOMPARE(controller.text(), QStringLiteral("a\nb\nc\nd"));
    QCOMPARE(document->blockCount(), 4);
}

void TestOvTextEditingController::findMatches_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QList<FindBean>>("expected");

    using L = QList<FindBean>;
    QTest::newRow("two characters") << "我的书的"
                                    << "的" << L{{1, 2}, {3, 4}};
    QTest::newRow("self-overlapping key, even") << "aaaa"
                                                << "aa" << L{{0, 2}, {2, 4}};
    QTest::newRow("self-overlapping key, odd") << "aaa"
                                               << "aa" << L{{0, 2}};
    QTest::newRow("repeated key") << "abab ab"
                                  << "ab" << L{{0, 2}, {2, 4}, {5, 7}};
    QTest::newRow("keys at both edges") << "ab中ab"
                                        << "ab" << L{{0, 2}, {3, 5}};
    QTest::newRow("whole text") << "ab"
                                << "ab" << L{{0, 2}};
    QTest::newRow("case-sensitive") << "a"
                                    << "A" << L{};
    QTest::newRow("empty key") << "abc"
                               << "" << L{};
    QTest::newRow("key longer than text") << "ab"
                                          << "abc" << L{};
    QTest::newRow("across a paragraph break") << "a\nb a\nb"
                                              << "a\nb" << L{{0, 3}, {4, 7}};
    QTest::newRow("surrogate pairs in UTF-16 units")
        << QStringLiteral("a😀b😀") << QStringLiteral("😀") << L{{1, 3}, {4, 6}};
}

void TestOvTextEditingController::findMatches()
{
    QFETCH(QString, text);
    QFETCH(QString, key);
    QFETCH(QList<FindBean>, expected);
    OvTextEditingController controller(text);
    controller.find(key);
    QCOMPARE(controller.findBeans(), expected);
}

void TestOvTextEditingController::findResetsTheCurrentMatch()
{
    OvTextEditingController controller(QStringLiteral("的的的"));
    QSignalSpy changed(&controller, &OvTextEditingController::findChanged);
    controller.find(QStringLiteral("的"));
    controller.setFindIndex(2);
    QCOMPARE(controller.findIndex(), 2);
    controller.find(QStringLiteral("的"));
    QCOMPARE(controller.findIndex(), -1);
    QCOMPARE(changed.size(), 3);

    // Matches follow edits without another find.
    controller.setText(QStringLiteral("的书"), OvTextEditingController::Origin::User);
    QCOMPARE(controller.findBeans(), (QList<FindBean>{{0, 1}}));
    controller.find(QString());
    QVERIFY(controller.findBeans().isEmpty());
}

void TestOvTextEditingController::findMatchesFollowRandomEdits_data()
{
    QTest::addColumn<QString>("key");
    QTest::newRow("one character") << QStringLiteral("，");
    QTest::newRow("two characters") << QStringLiteral("ab");
    QTest::newRow("overlapping itself") << QStringLiteral("aa");
    QTest::newRow("begins as it ends") << QStringLiteral("aba");
    QTest::newRow("long, overlapping itself") << QStringLiteral("aabaa");
}

// The matches kept up to date after each edit are always those a full search counts. A small alphabet makes the
// edits create, merge and split matches at their edges; several edits may pass before the next count, and a
// composition opens, moves and closes among them.
void TestOvTextEditingController::findMatchesFollowRandomEdits()
{
    QFETCH(QString, key);
    RandomEdits edits{
        QRandomGenerator(1700 + quint32(key.size()) * 31 + key.at(0).unicode()), QStringLiteral("aaab，\n")};
    QRandomGenerator &random = edits.random;
    OvTextEditingController controller(edits.text(200));
    controller.find(key);
    QCOMPARE(controller.findBeans(), OvFindUtils::findAll(controller.text(), key));
    for (int round = 0; round < 3000; ++round) {
        const int length = int(controller.text().size());
        const int kind = int(random.bounded(20));
        if (kind < 3) {
            controller.setComposingPosition(kind == 0 ? -1 : int(random.bounded(length + 1)));
        } else {
            edits.edit(controller, kind == 3, kind == 3 ? 30 : 5);
        }
        if (random.bounded(3) == 0)
            continue;
        const QList<FindBean> expected = OvFindUtils::findAll(controller.text(), key, controller.composingPosition());
        QVERIFY2(controller.findBeans() == expected,
            qPrintable(QStringLiteral("round %1, text \"%2\", composing at %3")
                           .arg(round)
                           .arg(controller.text())
                           .arg(controller.composingPosition())));
    }
}

// The range of changes since a marked text holds every difference (so a diff that compares only its inside finds
// what a full comparison finds), through edits, joined paragraphs and program writes; it is given only for the
// marked string itself.
void TestOvTextEditingController::changedRangeHoldsEveryDifference()
{
    RandomEdits edits{QRandomGenerator(4242), QStringLiteral("aab\n")};
    OvTextEditingController controller(edits.text(120));
    QVERIFY(!controller.changedSince(controller.text()));
    controller.markDiffBase();
    QString base = controller.text();
    for (int round = 0; round < 2000; ++round) {
        const bool programWrite = edits.random.bounded(4) == 0;
        edits.edit(controller, programWrite, programWrite ? 20 : 4);
        const QString &now = controller.text();
        const std::optional<OvChangedRange> range = controller.changedSince(base);
        QVERIFY(range);
        QVERIFY(!controller.changedSince(QString(base.constData(), base.size()))); // an equal copy is not it
        // Outside the range the two texts are the same.
        QVERIFY2(range->from >= 0 && range->from <= range->to && range->to <= now.size()
                && QStringView(now).first(range->from) == QStringView(base).first(range->from)
                && QStringView(now).sliced(range->to) == QStringView(base).sliced(range->to - range->delta),
            qPrintable(QStringLiteral("round %1: %2..%3").arg(round).arg(range->from).arg(range->to)));
        const qsizetype prefix = OvTextDiff::commonPrefix(base, now);
        const qsizetype suffix = OvTextDiff::commonSuffix(base, now, qMin(base.size(), now.size()) - prefix);
        QCOMPARE(OvTextDiff::commonPrefixFrom(base, now, range->from), prefix);
        QCOMPARE(
            OvTextDiff::commonSuffixFrom(base, now, now.size() - range->to, qMin(base.size(), now.size()) - prefix),
            suffix);
        if (edits.random.bounded(5) == 0) {
            controller.markDiffBase();
            base = controller.text();
        }
    }
}

namespace {

// Chinese prose without a line break, every character of one unit, so the steps of a long insert end at the same
// places whichever way it is written.
QString longProse(qsizetype characters)
{
    const QString sentence = QStringLiteral("夜色沉沉，江面上只剩一盏孤灯，随波起伏。Lantern 42，“好！”……");
    QString out;
    out.reserve(characters + sentence.size());
    while (out.size() < characters)
        out += sentence;
    out.truncate(characters);
    return out;
}

// The longest piece of the text before `limit`: from a paragraph's start or a cut to the next cut or line break.
int longestPieceBefore(const OvTextEditingController &controller, int limit)
{
    const QString &text = controller.text();
    int longest = 0;
    int start = 0;
    const QList<int> &cuts = controller.displayCuts().positions();
    qsizetype next = 0;
    for (int at = 0; at < limit; ++at) {
        const bool cut = next < cuts.size() && cuts.at(next) == at;
        if (cut || text.at(at) == u'\n') {
            longest = qMax(longest, at - start);
            start = cut ? at : at + 1;
            next += cut ? 1 : 0;
        }
    }
    return longest;
}

} // namespace

void TestOvTextEditingController::aLongInsertIsEvenedOutStepByStep_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::newRow("at the end") << QStringLiteral("　　开头。") << 5 << 5;
    const QString paragraph = longProse(9000);
    QTest::newRow("inside a long paragraph") << paragraph + QStringLiteral("\n　　下一段。") << 4321 << 4321;
    QTest::newRow("over a selection across pieces and a break")
        << QStringLiteral("　　开头。\n") + paragraph + QStringLiteral("\n") + paragraph << 3000 << 12000;
}

// An insert of a paragraph of hundreds of thousands of characters goes in in steps, one per turn of the event loop,
// and the pieces of each step are evened out in the turn after it: no turn lays out more than the piece the last
// step ends in, and the pieces are those of the same steps written in one input and evened out once at its end.
void TestOvTextEditingController::aLongInsertIsEvenedOutStepByStep()
{
    QFETCH(QString, before);
    QFETCH(int, from);
    QFETCH(int, to);
    constexpr int piece = 2000;
    const QString pasted = longProse(3 * OvTextEditingController::writeStep + 5000);
    const auto fieldOf = [&](OvTextEditingController &controller) {
        controller.document()->setUndoRedoEnabled(false);
        controller.setPieceLength(piece);
        QCoreApplication::processEvents();
    };
    const auto cursorOf = [](OvTextEditingController &controller, int start, int end) {
        QTextCursor c(controller.document());
        c.setPosition(controller.toDocumentPosition(start));
        c.setPosition(controller.toDocumentPositionBefore(end), QTextCursor::KeepAnchor);
        return c;
    };

    OvTextEditingController stepped(before);
    fieldOf(stepped);
    QSignalSpy edited(&stepped, &OvTextEditingController::edited);
    QTextCursor c = cursorOf(stepped, from, to);
    stepped.insertText(c, pasted);
    QVERIFY(stepped.isWriting());
    const int rest = int(before.size()) - (to - from);
    QList<int> stepEnds{int(stepped.text().size()) - rest};
    while (stepped.isWriting()) {
        const qint64 laidOut = stepped.layout()->laidOutCharacters();
        QCoreApplication::processEvents();
        const qint64 turn = stepped.layout()->laidOutCharacters() - laidOut;
        QVERIFY2(turn <= 3 * piece, qPrintable(QStringLiteral("turn %1: %2").arg(stepEnds.size()).arg(turn)));
        const int written = int(stepped.text().size()) - rest;
        if (written == stepEnds.last())
            continue;
        stepEnds << written;
        if (!stepped.isWriting())
            break;
        // Up to the last cut before the end of what is in, the pieces are as they stay.
        const qsizetype last = stepped.displayCuts().lowerBound(from + written) - 1;
        QVERIFY(last >= 0);
        const int longest = longestPieceBefore(stepped, stepped.displayCuts().position(last));
        QVERIFY2(
            longest <= 2 * piece, qPrintable(QStringLiteral("after step %1: %2").arg(stepEnds.size()).arg(longest)));
    }
    QVERIFY2(stepEnds.size() >= 4, qPrintable(QString::number(stepEnds.size())));
    QCOMPARE(edited.size(), 1);
    QString expected = before;
    expected.replace(from, to - from, pasted);
    QCOMPARE(stepped.text(), expected);
    QCOMPARE(stepped.value().start(), from + int(pasted.size()));
    QCOMPARE(stepped.lastInsertion().position, from);
    QCOMPARE(stepped.lastInsertion().text, pasted);
    QVERIFY(longestPieceBefore(stepped, int(expected.size())) <= 2 * piece);

    // The same steps in one input: its end evens out all of their pieces at once.
    OvTextEditingController once(before);
    fieldOf(once);
    {
        OvTextEditingController::EditScope scope(&once, false);
        for (qsizetype i = 0; i < stepEnds.size(); ++i) {
            const int start = i == 0 ? 0 : stepEnds.at(i - 1);
            QTextCursor step = i == 0 ? cursorOf(once, from, to) : cursorOf(once, from + start, from + start);
            once.insertText(step, pasted.sliced(start, stepEnds.at(i) - start));
            QVERIFY(!once.isWriting());
        }
    }
    QCOMPARE(once.text(), expected);
    QCOMPARE(stepped.displayCuts().positions(), once.displayCuts().positions());
    QCOMPARE(stepped.document()->toRawText(), once.document()->toRawText());

    // A key between two steps first writes the rest, evened out with the pieces before it, then its own character.
    c = cursorOf(stepped, from, from);
    stepped.insertText(c, pasted);
    QCoreApplication::processEvents();
    QVERIFY(stepped.isWriting());
    {
        // As the field takes a key: in an input of its own, at the caret as it is then.
        OvTextEditingController::EditScope key(&stepped, true);
        QVERIFY(!stepped.isWriting());
        c = stepped.cursor();
        stepped.insertText(c, QStringLiteral("x"));
    }
    expected.insert(from, pasted + QStringLiteral("x"));
    QCOMPARE(stepped.text(), expected);
    QVERIFY(longestPieceBefore(stepped, int(expected.size())) <= 2 * piece);
    QCOMPARE(stepped.lastInsertion().text, QStringLiteral("x"));
    // Any other edit leaves nothing to take.
    stepped.setText(QStringLiteral("另写的。"));
    QVERIFY(stepped.lastInsertion().text.isEmpty());
}

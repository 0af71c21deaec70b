/*
 * Checks that EncodedText::following, which makes the encoded form of a new text from that of the
 * previous one, gives the same bytes and counts as encoding and counting the whole new text. The
 * helper differenceFromWhole does the whole-text work and describes the first mismatch, or returns
 * an empty string. One test runs it over chosen edits at awkward places, the other over a long
 * chain of random edits in which each result is the start of the next.
 */
#include "test_encoded_text.h"

#include <QTest>

#include "core/utils/encoded_text.h"
#include "core/utils/string_utils.h"
#include "support/random_edits.h"

namespace {

// Whether next is what the whole-text work makes of its text; the first difference otherwise.
QString differenceFromWhole(const EncodedText &next)
{
    const QByteArray bytes = next.text.toUtf8();
    if (next.utf8 != bytes) {
        // Stops at the first differing byte or at the end of the shorter array. If one is a prefix
        // of the other, the reported position is the shorter length, and the two sizes tell which
        // side has too much.
        qsizetype at = 0;
        while (at < std::min(bytes.size(), next.utf8.size()) && bytes.at(at) == next.utf8.at(at))
            ++at;
        return QStringLiteral("bytes differ at %1 of %2 (made %3)").arg(at).arg(bytes.size()).arg(next.utf8.size());
    }
    // Reached with equal bytes only, so a message about counts means that the encoding was right
    // and the counting was not.
    const WordsBean whole = StringUtils::_countWords(next.text);
    if (next.counts != whole) {
        return QStringLiteral("counts %1/%2/%3/%4, whole text %5/%6/%7/%8")
            .arg(next.counts.textCount)
            .arg(next.counts.symbolCount)
            .arg(next.counts.spaceCount)
            .arg(next.counts.lineCount)
            .arg(whole.textCount)
            .arg(whole.symbolCount)
            .arg(whole.spaceCount)
            .arg(whole.lineCount);
    }
    return QString();
}

} // namespace

void TestEncodedText::followingEqualsTheWholeTextWork_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");

    // Longer than one block of the comparison, so that the common ends are found block-wise and then unit-wise.
    const QString long1 = QStringLiteral("　　他说：“OK，2024年见！”\n").repeated(40);
    // The repeated line has 18 UTF-16 units, so long1 has 720. Position 400 lies in the 23rd line,
    // with several hundred unchanged units on both sides of the edit.
    QTest::newRow("typed at the start") << long1 << QStringLiteral("的") + long1;
    QTest::newRow("typed in the middle") << long1 << QString(long1).insert(400, QStringLiteral("的"));
    QTest::newRow("typed at the end") << long1 << long1 + QStringLiteral("的");
    QTest::newRow("deleted in the middle") << long1 << QString(long1).remove(399, 3);
    QTest::newRow("whole text replaced") << long1 << QStringLiteral("别的正文");
    QTest::newRow("from empty") << QString() << long1;
    QTest::newRow("to empty") << long1 << QString();
    QTest::newRow("empty to empty") << QString() << QString();
    QTest::newRow("unchanged") << long1 << long1;
    // The lengths are equal, so the change shows only when the units themselves are compared.
    QTest::newRow("same length, one unit changed") << long1 << QString(long1).replace(500, 1, QStringLiteral("X"));

    // Pairs: an edit next to one must not split it between the kept part and the changed one.
    QTest::newRow("after 𠮷") << QStringLiteral("甲𠮷乙") << QStringLiteral("甲𠮷的乙");
    QTest::newRow("before 𠮷") << QStringLiteral("甲𠮷乙") << QStringLiteral("甲的𠮷乙");
    QTest::newRow("𠮷 deleted") << QStringLiteral("甲𠮷乙") << QStringLiteral("甲乙");
    // Both emoji start with the unit D83D, and only the second unit differs. A common start found
    // unit by unit would end inside the pair, and neither part could then be encoded by itself.
    QTest::newRow("pair with the same high half") << QStringLiteral("a😀b") << QStringLiteral("a😁b");
    // The mirror case: the pairs are D83D DE00 and D87D DE00, so here the common end would begin
    // inside the pair.
    QTest::newRow("pair with the same low half") << QStringLiteral("a\U0001F600b") << QStringLiteral("a\U0002F600b");
    QTest::newRow("emoji after emoji") << QStringLiteral("😀😀") << QStringLiteral("😀😀😀");
    // A flag is two code points of two units each. The second changes from N to A, and its high
    // half stays the same.
    QTest::newRow("flag becomes another") << QStringLiteral("旗🇨🇳帜") << QStringLiteral("旗🇨🇦帜");
    QTest::newRow("flag half deleted") << QStringLiteral("旗🇨🇳帜") << QStringLiteral("旗🇨帜");
    QTest::newRow("family emoji joined") << QStringLiteral("👩👧") << QStringLiteral("👩\u200d👧");
    QTest::newRow("combining mark added") << QStringLiteral("cafe") << QStringLiteral("cafe\u0301");
    QTest::newRow("combining mark removed") << QStringLiteral("e\u0301\u0302x") << QStringLiteral("e\u0302x");
    // Lone halves (the database gets none, but the encoding must still equal the whole text's: '?').
    QTest::newRow("pair split by an insertion") << QStringLiteral("a😀b")
                                                << QStringLiteral("a\xd83d的\xde00"
                                                                  "b");
    // The literal is cut before the b because b is a hex digit and would otherwise be read as part
    // of the escape.
    QTest::newRow("pair split by a deletion") << QStringLiteral("a😀b")
                                              << QStringLiteral("a\xd83d"
                                                                "b");
    // The only unit removed is 的, yet the bytes of its neighbours change too: each half was
    // encoded as '?', and together they become one four-byte character. Bytes kept for unchanged
    // units would be wrong here.
    QTest::newRow("lone halves joined") << QStringLiteral("a\xd83d的\xde00"
                                                          "b")
                                        << QStringLiteral("a😀b");

    // A run of letters and digits is one word, ended by the unit after it.
    QTest::newRow("run extended at its end") << QStringLiteral("中abc中") << QStringLiteral("中abcd中");
    QTest::newRow("run extended at its start") << QStringLiteral("中abc中") << QStringLiteral("中xabc中");
    // One word becomes two although none of its letters changed, so the count around an edit
    // depends on units outside the changed part. The next row goes the other way.
    QTest::newRow("run split") << QStringLiteral("中abcd中") << QStringLiteral("中ab，cd中");
    QTest::newRow("runs joined") << QStringLiteral("中ab，cd中") << QStringLiteral("中abcd中");
    QTest::newRow("run ended by the text's end") << QStringLiteral("中ab") << QStringLiteral("中abc");
    QTest::newRow("run's end deleted") << QStringLiteral("中abc") << QStringLiteral("中ab");
    QTest::newRow("digits after letters") << QStringLiteral("第a章") << QStringLiteral("第a1章");

    QTest::newRow("CR LF split") << QStringLiteral("甲\r\n乙") << QStringLiteral("甲\r丙\n乙");
    QTest::newRow("LF after CR") << QStringLiteral("甲\r乙") << QStringLiteral("甲\r\n乙");
    // The mark is an ordinary character of the text here: toUtf8 writes it as three bytes, and it
    // must not get lost when the text is encoded in parts.
    QTest::newRow("byte order mark at the start") << QStringLiteral("正文") << QStringLiteral("\ufeff正文");
    QTest::newRow("typed after the mark") << QStringLiteral("\ufeff正文") << QStringLiteral("\ufeff的正文");
    QTest::newRow("mark deleted") << QStringLiteral("\ufeff正文") << QStringLiteral("正文");
    QTest::newRow("ideographic spaces") << QStringLiteral("\u3000正文") << QStringLiteral("\u3000\u3000正文");
    QTest::newRow("noncharacters") << QStringLiteral("a\uffffb") << QStringLiteral("a\ufffe\uffffb");
    // Covers the limits of the encoded lengths: U+007F takes one byte, U+0080 and U+07FF take two,
    // and U+0800 takes three.
    QTest::newRow("one to three bytes") << QStringLiteral("a\u007fb") << QStringLiteral("a\u0080\u07ff\u0800b");
}

void TestEncodedText::followingEqualsTheWholeTextWork()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    const EncodedText next = EncodedText::following(EncodedText::of(before), after);
    QCOMPARE(next.text, after);
    QCOMPARE(differenceFromWhole(next), QString());
    // With no previous text, the whole text is the changed part.
    QCOMPARE(differenceFromWhole(EncodedText::following(EncodedText(), after)), QString());
}

// A mistake in the bytes or counts would be carried into the following steps. Checking after each
// of the 3000 steps names the first one that goes wrong, close to its cause.
void TestEncodedText::randomEditsInARowEqualTheWholeTextWork()
{
    RandomEdits edits(35);
    EncodedText current = EncodedText::of(edits.text(700));
    for (int step = 0; step < 3000; ++step) {
        // Each step starts from the previous step's result, as each save starts from the save before it.
        current = EncodedText::following(current, edits.edit(current.text));
        const QString difference = differenceFromWhole(current);
        QVERIFY2(difference.isEmpty(), qPrintable(QStringLiteral("step %1: %2").arg(step).arg(difference)));
    }
}

#include "test_long_paragraph_writes.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QTest>
#include <QTextBoundaryFinder>

#include "pages/book_page/editor_utils.h"
#include "support/display_pieces.h"
#include "tab_fixture.h"

namespace {

// One paragraph of prose: Chinese words, a few Latin ones and digits, characters of several units (outside the basic
// plane, an emoji, a flag) and now and then a space between Chinese words, which the re-formatting takes out.
QString prose(int length, QRandomGenerator &random)
{
    static const QStringList words{u"夜色"_qs, u"沉沉"_qs, u"，"_qs, u"江面上"_qs, u"只剩"_qs, u"一盏孤灯"_qs, u"的"_qs,
        u"随波起伏"_qs, u"。"_qs, u"Lantern"_qs, u"42"_qs, u"𠮷"_qs, u"😀"_qs, u"🇨🇳"_qs, u"的光"_qs, u" "_qs,
        u"“好！”"_qs};
    QString out;
    out.reserve(length + 8);
    while (out.size() < length)
        out += words.at(random.bounded(int(words.size())));
    return out;
}

// The position, or the start of the character it falls in.
int wholeAt(const QString &text, int position)
{
    position = qBound(0, position, int(text.size()));
    const int from = qMax(0, position - 32);
    const QString window = text.mid(from, position - from + 8);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, window);
    finder.setPosition(position - from);
    if (!finder.isAtBoundary())
        finder.toPreviousBoundary();
    return from + int(finder.position());
}

} // namespace

void TestLongParagraphWrites::largeWritesKeepTheDocumentTheTextWithItsCuts_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("rounds");
    QTest::newRow("20,000") << 20'000 << 14;
    QTest::newRow("60,001") << 60'001 << 12;
    QTest::newRow("300,000") << 300'000 << 8;
    QTest::newRow("1,000,000") << 1'000'000 << 5;
}

// A chapter of one paragraph long enough to be shown in pieces takes writes of every size: pastes over selections of
// every size, replacements of every occurrence that make the text longer or shorter, the one-step re-formatting, and
// chains of undo and redo. After each, the document is the text with a separator at each cut the controller knows,
// every cut stands between whole characters, and the stored text is the field's. A write that went into the document
// with its cuts used to let the view move cuts while the list of them still held the old ones: the screen then
// showed breaks the text did not have and lost characters, and the stored text lost characters too.
void TestLongParagraphWrites::largeWritesKeepTheDocumentTheTextWithItsCuts()
{
    QFETCH(int, length);
    QFETCH(int, rounds);
    QRandomGenerator random{quint32(length)};
    const QString start = prose(length, random).left(length);
    TabFixture f(start);
    OvTextEditingController *controller = f.tab->textController();
    QVERIFY(controller->displayCuts().size() > 3);
    f.caretInBody(0);
    // The texts the undo steps lead through, and where the tab stands among them.
    QStringList history{start};
    qsizetype current = 0;
    const auto wrote = [&](const QString &text) {
        if (text == history.at(current))
            return;
        history.resize(current + 1);
        history << text;
        ++current;
    };
    // QVERIFY inside these returns from the lambda alone: the caller looks at QTest::currentTestFailed().
    const auto paste = [&](int from, int to, const QString &text) {
        f.body()->setFocus();
        controller->setSelection(from, to);
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(f.body(), Qt::Key_V, Qt::ControlModifier);
        QTRY_VERIFY(!controller->isWriting());
        QString expected = history.at(current);
        wrote(expected.replace(from, to - from, text));
    };
    const auto undo = [&](int times) {
        for (int i = 0; i < times; ++i) {
            f.tab->undo();
            current = qMax<qsizetype>(0, current - 1);
        }
    };
    const auto redo = [&](int times) {
        for (int i = 0; i < times; ++i) {
            f.tab->redo();
            current = qMin(history.size() - 1, current + 1);
        }
    };
    QString step;
    const auto check = [&] {
        BookFixture::settle();
        const QString &text = controller->text();
        QVERIFY2(text == history.at(current), qPrintable(step));
        QVERIFY2(DisplayPieces::shownText(*controller) == text, qPrintable(step));
        QVERIFY2(DisplayPieces::cutsFit(*controller), qPrintable(step));
        QVERIFY2(f.storedText() == text, qPrintable(step));
    };

    // The writes that were seen to go wrong first: a paste of 10,000 characters over all but the ends of the
    // paragraph with undo, redo and undo after it, and a replacement that doubles a common character.
    step = QStringLiteral("paste over nearly everything");
    paste(wholeAt(start, 1'005), wholeAt(start, length - 1'002), prose(10'000, random));
    check();
    if (QTest::currentTestFailed())
        return;
    for (const auto &[name, forward] : {std::pair{"undo", false}, {"redo", true}, {"undo", false}}) {
        step = QString::fromLatin1(name);
        forward ? redo(1) : undo(1);
        check();
        if (QTest::currentTestFailed())
            return;
    }
    step = QStringLiteral("replace 的 with 之之");
    QVERIFY(f.tab->replaceArticle(u"的"_qs, u"之之"_qs));
    wrote(QString(history.at(current)).replace(u"的"_qs, u"之之"_qs));
    check();
    if (QTest::currentTestFailed())
        return;

    for (int round = 0; round < rounds; ++round) {
        const QString &now = history.at(current);
        const int size = int(now.size());
        const int kind = random.bounded(5);
        if (kind == 0) {
            // A selection of any size, from none to nearly all, and a text from a few characters to several pieces.
            static const QList<int> spans{0, 1, 37, 2'500, 30'000, 400'000};
            static const QList<int> texts{3, 150, 4'100, 25'000};
            const int span = qMin(size, spans.at(random.bounded(int(spans.size()))) + random.bounded(50));
            const int from = wholeAt(now, random.bounded(size - span + 1));
            const int to = wholeAt(now, from + span);
            const QString text = prose(texts.at(random.bounded(int(texts.size()))), random);
            step = QStringLiteral("round %1: paste %2 over %3-%4").arg(round).arg(text.size()).arg(from).arg(to);
            paste(from, to, text);
        } else if (kind == 1) {
            // Longer or shorter, common or rare.
            static const QList<std::pair<QString, QString>> replacements{{u"的"_qs, u"之之"_qs}, {u"之之"_qs, u"之"_qs},
                {u"，"_qs, u"，风从江上吹来，"_qs}, {u"江面上"_qs, u"江"_qs}, {u"😀"_qs, u"🙂"_qs},
                {u"随波起伏"_qs, u"🇨🇳"_qs}};
            const auto &[find, replace] = replacements.at(random.bounded(int(replacements.size())));
            step = QStringLiteral("round %1: replace %2 with %3").arg(round).arg(find, replace);
            if (f.tab->replaceArticle(find, replace))
                wrote(QString(now).replace(find, replace));
        } else if (kind == 2) {
            step = QStringLiteral("round %1: re-formatting").arg(round);
            f.tab->smartCompose();
            wrote(EditorUtils::smartCompose(now));
        } else {
            const int back = random.bounded(1, 4);
            const int ahead = random.bounded(4);
            step = QStringLiteral("round %1: undo %2, redo %3").arg(round).arg(back).arg(ahead);
            undo(back);
            check();
            if (QTest::currentTestFailed())
                return;
            redo(ahead);
        }
        check();
        if (QTest::currentTestFailed())
            return;
    }
}

#include "test_reader_utils.h"

#include <QTest>

#include "fixed_measurer.h"
#include "pages/reader_page/reader_text_layout.h"
#include "pages/reader_page/reader_utils.h"
#include "reader_texts.h"
#include "widgets/kit_test_utils.h"

namespace {

Book book()
{
    Book b;
    b.id = QStringLiteral("b1");
    b.name = QStringLiteral("小书");
    return b;
}

Article article(const QString &text)
{
    Article a;
    a.id = QStringLiteral("a1");
    a.name = QStringLiteral("第一章");
    a.text = text;
    return a;
}

QString withoutTrailingNewline(QString page)
{
    if (page.endsWith(u'\n'))
        page.chop(1);
    return page;
}

// Everything a cut must hold: the pages joined are the text, they are numbered, none is empty, none ends between
// the halves of a surrogate pair, and each fits its box (the first one titleReserve lower) unless it is a single
// character or the last page, which takes the last character with it when all but that one fit (also when the
// one character before it was a page forced on a box too small for it).
void checkPages(const QList<ReaderPageRef> &pages, const QString &text, const ReaderTextMeasurer &measurer, QSizeF box,
    qreal titleReserve)
{
    QVERIFY(!pages.isEmpty());
    QString joined;
    for (int i = 0; i < pages.size(); ++i) {
        const ReaderPageBean &page = *pages.at(i);
        QCOMPARE(page.pageIndex, i);
        QCOMPARE(page.pageCount, int(pages.size()));
        QCOMPARE(page.bookName, QStringLiteral("小书"));
        joined += page.text;
        if (text.isEmpty())
            continue;
        QVERIFY2(!page.text.isEmpty(), qPrintable(QStringLiteral("page %1 is empty").arg(i)));
        QVERIFY2(
            !page.text.back().isHighSurrogate(), qPrintable(QStringLiteral("page %1 ends in a high surrogate").arg(i)));
        QVERIFY2(!page.text.front().isLowSurrogate(),
            qPrintable(QStringLiteral("page %1 starts with a low surrogate").arg(i)));
        const qreal limit = i == 0 ? box.height() - titleReserve : box.height();
        const bool fits = measurer.height(withoutTrailingNewline(page.text), box.width()) <= limit;
        const bool single = FixedMeasurer::characters(page.text) == 1;
        QString shorter = page.text;
        shorter.chop(shorter.size() >= 2 && shorter.back().isLowSurrogate() ? 2 : 1);
        const bool lastTakesRest = i == pages.size() - 1
            && (measurer.height(withoutTrailingNewline(shorter), box.width()) <= limit
                || FixedMeasurer::characters(page.text) == 2);
        QVERIFY2(
            fits || single || lastTakesRest, qPrintable(QStringLiteral("page %1 overflows: %2").arg(i).arg(page.text)));
    }
    QCOMPARE(joined, text);
}

} // namespace

void TestReaderUtils::initTestCase()
{
    KitTest::useFixedFont();
}

void TestReaderUtils::joinedPagesGiveBackTheText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QSizeF>("box");
    QTest::addColumn<qreal>("titleReserve");
    const QSizeF phone(300, 500);
    QTest::newRow("prose") << ReaderTexts::prose(20000, false) << phone << 85.0;
    QTest::newRow("prose with surrogate pairs") << ReaderTexts::prose(20000, true) << phone << 85.0;
    QTest::newRow("only surrogate pairs")
        << QString(400, QChar(u'x')).replace(u'x', QStringLiteral("\U0001F600")) << QSizeF(70, 50) << 0.0;
    QTest::newRow("newlines only") << QString(300, u'\n') << QSizeF(100, 100) << 20.0;
    QTest::newRow("ends in newlines") << QStringLiteral("　　一二三四五六七八九十\n\n\n") << QSizeF(100, 40) << 0.0;
    QTest::newRow("box smaller than a character") << ReaderTexts::prose(300, true) << QSizeF(5, 5) << 0.0;
    QTest::newRow("title taller than the box") << ReaderTexts::prose(3000, true) << QSizeF(200, 60) << 100.0;
    QTest::newRow("whole text on one page") << ReaderTexts::prose(200, true) << QSizeF(2000, 2000) << 0.0;
}

void TestReaderUtils::joinedPagesGiveBackTheText()
{
    QFETCH(QString, text);
    QFETCH(QSizeF, box);
    QFETCH(qreal, titleReserve);
    const FixedMeasurer fixed(10, 20);
    checkPages(ReaderUtils::splitReaderPageBeans(book(), article(text), fixed, box, titleReserve), text, fixed, box,
        titleReserve);
}

void TestReaderUtils::pagesFillTheBoxAndTheFirstLeavesRoomForTheTitle()
{
    // Ten characters a line, three lines a page; the title takes one line of the first page.
    const FixedMeasurer fixed(10, 20);
    const QString text(100, QChar(u'字'));
    const QList<ReaderPageRef> pages
        = ReaderUtils::splitReaderPageBeans(book(), article(text), fixed, QSizeF(100, 60), 20);
    QList<qsizetype> lengths;
    for (const ReaderPageRef &page : pages)
        lengths << page->text.size();
    QCOMPARE(lengths, (QList<qsizetype>{20, 30, 30, 20}));
    for (const ReaderPageRef &page : pages)
        QCOMPARE(page->article.id, QStringLiteral("a1"));
}

void TestReaderUtils::edgesOfTheCut_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QSizeF>("box");
    QTest::addColumn<QStringList>("pages");
    const QString ten = QStringLiteral("一二三四五六七八九十");
    const QString pair = QStringLiteral("\U00020000");
    QTest::newRow("empty article: one empty page") << QString() << QSizeF(100, 20) << QStringList{QString()};
    // With its newline the first page would be three lines; measured without it, it is two, and keeps it.
    QTest::newRow("newline at a page end stays on the page")
        << QStringLiteral("一二三\n") + ten + QStringLiteral("\n尾声") << QSizeF(100, 40)
        << QStringList{QStringLiteral("一二三\n") + ten + u'\n', QStringLiteral("尾声")};
    QTest::newRow("last character joins the last page")
        << ten + ten + ten + u'尾' << QSizeF(100, 60) << QStringList{ten + ten + ten + u'尾'};
    QTest::newRow("last surrogate pair joins the last page")
        << ten + ten + ten + pair << QSizeF(100, 60) << QStringList{ten + ten + ten + pair};
    QTest::newRow("two characters over make a page of their own") << ten + ten + ten
            + QStringLiteral("尾声") << QSizeF(100, 60) << QStringList{ten + ten + ten, QStringLiteral("尾声")};
    QTest::newRow("a pair is never split at a page end")
        << QStringLiteral("一二三四五六七八九") + pair + QStringLiteral("十十十") << QSizeF(100, 20)
        << QStringList{QStringLiteral("一二三四五六七八九"), pair + QStringLiteral("十十十")};
    QTest::newRow("box too small: one character a page") << QStringLiteral("一") + pair
            + QStringLiteral("二") << QSizeF(5, 5) << QStringList{QStringLiteral("一"), pair + QStringLiteral("二")};
}

void TestReaderUtils::edgesOfTheCut()
{
    QFETCH(QString, text);
    QFETCH(QSizeF, box);
    QFETCH(QStringList, pages);
    const FixedMeasurer fixed(10, 20);
    QStringList cut;
    for (const ReaderPageRef &page : ReaderUtils::splitReaderPageBeans(book(), article(text), fixed, box, 0)) {
        cut << page->text;
        QCOMPARE(page->pageCount, int(pages.size()));
    }
    QCOMPARE(cut, pages);
}

void TestReaderUtils::realFontPagesFitWhenLaidOutAlone_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qreal>("fontSize");
    QTest::addColumn<qreal>("lineHeight");
    QTest::addColumn<QSizeF>("box");
    QTest::newRow("phone portrait") << ReaderTexts::prose(30000, false) << 16.15 << 1.72 << QSizeF(335, 600);
    QTest::newRow("surrogate pairs, large type")
        << ReaderTexts::prose(12000, true, 11) << 28.5 << 1.2 << QSizeF(335, 600);
    QTest::newRow("desktop window, tight lines")
        << ReaderTexts::prose(40000, true, 3) << 9.5 << 1.2 << QSizeF(1010, 640);
    QTest::newRow("empty chapter") << QString() << 16.15 << 1.72 << QSizeF(335, 600);
}

void TestReaderUtils::realFontPagesFitWhenLaidOutAlone()
{
    QFETCH(QString, text);
    QFETCH(qreal, fontSize);
    QFETCH(qreal, lineHeight);
    QFETCH(QSizeF, box);
    OvTextStyle style;
    style.fontSize = fontSize;
    style.height = lineHeight;
    style.fontFamily = QStringLiteral("Noto Sans CJK SC");
    const ReaderTextLayout layout(style);
    const qreal reserve = fontSize / 0.95 * 5;
    const QList<ReaderPageRef> pages = ReaderUtils::splitReaderPageBeans(book(), article(text), style, box, reserve);
    // The cut reads heights off one layout of a stretch of text; each page laid out alone must fit all the same.
    checkPages(pages, text, layout, box, reserve);
    if (!text.isEmpty()) {
        // And the pages are full: all but the last take most of their box.
        const int lines = int(box.height() / layout.pitch());
        for (qsizetype i = 1; i + 1 < pages.size(); ++i)
            QVERIFY(layout.lineCount(withoutTrailingNewline(pages.at(i)->text), box.width()) >= lines - 2);
    }
}

void TestReaderUtils::estimateFollowsTheBoxAndTheSample()
{
    // Every sample character 10 wide: 30 a line, 20 lines.
    QCOMPARE(ReaderUtils::estimateCharsPerPage(QSizeF(300, 400), FixedMeasurer(10, 20)), 600);
    QCOMPARE(ReaderUtils::estimateCharsPerPage(QSizeF(-40, 400), FixedMeasurer(10, 20)), 0);
    QCOMPARE(ReaderUtils::estimateCharsPerPage(QSizeF(300, 400), FixedMeasurer(0, 0)), 0);
    OvTextStyle style;
    style.fontSize = 16.15;
    style.height = 1.72;
    style.fontFamily = QStringLiteral("Noto Sans CJK SC");
    const int estimate = ReaderUtils::estimateCharsPerPage(QSizeF(335, 600), style);
    // About 21 full-width characters a line and 21 lines, fewer than a page of narrow letters would hold.
    QVERIFY2(estimate > 300 && estimate < 900, qPrintable(QString::number(estimate)));
}

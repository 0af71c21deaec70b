/*
 * Checks word counting, character tests and the repair of badly formed UTF-16 text. Qt Test calls
 * init and cleanup around each test and each data row, so every row starts with a new TestEnv and
 * a setting changed in one test does not carry over to the next through that object. The counting
 * rows are checked on the whole text and again on every split of it. The repair rows are used in
 * several ways: alone, in place, padded to shift them along a long text, and inside a range.
 */
#include "test_string_utils.h"

#include <QTest>
#include <QThread>

#include "core/setting/setting_utils.h"
#include "core/utils/string_utils.h"

void TestStringUtils::init()
{
    m_env = std::make_unique<TestEnv>();
}

void TestStringUtils::cleanup()
{
    m_env.reset();
}

void TestStringUtils::countWords_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("textCount");
    QTest::addColumn<int>("symbolCount");
    QTest::addColumn<int>("spaceCount");
    QTest::addColumn<int>("lineCount");

    QTest::newRow("empty") << QString() << 0 << 0 << 0 << 0;
    // Each ideograph counts as one word, here four, and each punctuation mark as one symbol.
    QTest::newRow("chinese with punctuation") << u"你好，世界。"_qs << 4 << 2 << 0 << 0;
    QTest::newRow("two words and a space") << u"hello world"_qs << 2 << 0 << 1 << 0;
    // An unbroken run of ASCII letters and digits is one word, however long it is.
    QTest::newRow("letters and digits run") << u"abc123"_qs << 1 << 0 << 0 << 0;
    QTest::newRow("comma between letters") << u"a,b"_qs << 2 << 1 << 0 << 0;
    // The ideographs on both sides end the run, so 第, 1 and 章 count separately.
    QTest::newRow("chapter number") << u"第1章"_qs << 3 << 0 << 0 << 0;
    // CR and LF are counted one by one, so a Windows line end adds two to the line count.
    QTest::newRow("CR LF counts two") << u"第一行\r\n第二行"_qs << 6 << 0 << 0 << 2;
    QTest::newRow("lone CR") << u"a\rb"_qs << 2 << 0 << 0 << 1;
    QTest::newRow("LF LF") << u"\n\n"_qs << 0 << 0 << 0 << 2;
    // A tab counts as a symbol; the space count takes the plain space and the ideographic space
    // U+3000.
    QTest::newRow("tab") << u"\t"_qs << 0 << 1 << 0 << 0;
    // Full-width letters and digits do not form words: each one is a symbol.
    QTest::newRow("full-width A") << u"\uFF21"_qs << 0 << 1 << 0 << 0;
    QTest::newRow("full-width digits") << u"１２"_qs << 0 << 2 << 0 << 0;
    QTest::newRow("ideographic zero") << u"\u3007"_qs << 0 << 1 << 0 << 0;
    // Counting goes by UTF-16 unit, so a character outside the basic plane is two symbols, even
    // when it is an ideograph, as in the next row.
    QTest::newRow("emoji is two units") << u"😀"_qs << 0 << 2 << 0 << 0;
    QTest::newRow("extension B ideograph") << u"𠀀"_qs << 0 << 2 << 0 << 0;
    // These four rows fix both ends of the ideograph range: U+4E00 to U+9FA5 inclusive are text,
    // and the neighbours on either side are symbols.
    QTest::newRow("below U+4E00") << u"\u4DFF"_qs << 0 << 1 << 0 << 0;
    QTest::newRow("U+4E00") << u"\u4E00"_qs << 1 << 0 << 0 << 0;
    QTest::newRow("U+9FA5") << u"\u9FA5"_qs << 1 << 0 << 0 << 0;
    QTest::newRow("U+9FA6") << u"\u9FA6"_qs << 0 << 1 << 0 << 0;
    QTest::newRow("ideographic space") << u"\u3000\u3000正文"_qs << 2 << 0 << 2 << 0;
    QTest::newRow("no-break space is a symbol") << u"a\u00A0b"_qs << 2 << 1 << 0 << 0;
    QTest::newRow("run at the very end") << u"中abc"_qs << 2 << 0 << 0 << 0;
    QTest::newRow("single letter at the end") << u"中a"_qs << 2 << 0 << 0 << 0;
    QTest::newRow("run broken by ideograph") << u"ab中cd"_qs << 3 << 0 << 0 << 0;
    QTest::newRow("run broken by emoji") << u"ab😀cd"_qs << 2 << 2 << 0 << 0;
    QTest::newRow("underscore breaks a run") << u"a_b"_qs << 2 << 1 << 0 << 0;
    // Text: 他, 说, OK, 2024, 年, 见 make 6. Symbols: the colon, two quotes, the comma and the
    // exclamation mark make 5. The two U+3000 are spaces and the LF is one line.
    QTest::newRow("mixed paragraph") << u"\u3000\u3000他说：“OK，2024年见！”\n"_qs << 6 << 5 << 2 << 1;
}

void TestStringUtils::countWords()
{
    QFETCH(QString, text);
    QFETCH(int, textCount);
    QFETCH(int, symbolCount);
    QFETCH(int, spaceCount);
    QFETCH(int, lineCount);

    const WordsBean bean = StringUtils::_countWords(text);
    QCOMPARE(bean.textCount, textCount);
    QCOMPARE(bean.symbolCount, symbolCount);
    QCOMPARE(bean.spaceCount, spaceCount);
    QCOMPARE(bean.lineCount, lineCount);
    // Neither total includes spaces or line ends; they differ only by the symbols.
    QCOMPARE(bean.wordsNumText(), textCount);
    QCOMPARE(bean.wordsNumAll(), textCount + symbolCount);

    // Cut anywhere, the two ranges' counts add up to the whole, a run of letters cut in two included.
    for (qsizetype cut = 0; cut <= text.size(); ++cut) {
        // countRange gets the whole text plus its bounds, so it can look beyond an edge. For
        // "abc123" cut at 3 the two sides must add up to 1, though each side alone looks like a
        // word.
        const WordsBean left = StringUtils::countRange(text, 0, cut);
        const WordsBean right = StringUtils::countRange(text, cut, text.size());
        // The fields of WordsBean are filled in the order space, symbol, text, line, which is not
        // the order of the test columns.
        const WordsBean sum{left.spaceCount + right.spaceCount, left.symbolCount + right.symbolCount,
            left.textCount + right.textCount, left.lineCount + right.lineCount};
        QVERIFY2(sum == bean, qPrintable(QString::number(cut)));
    }
}

void TestStringUtils::countsOnThePool()
{
    QString text;
    for (int i = 0; i < 20000; ++i)
        text += u"\u3000\u3000第一段，word 12。\n"_qs;
    const WordsBean bean = await(StringUtils::countWords(text));
    QCOMPARE(bean, StringUtils::_countWords(text));
    // Each line has five words: three ideographs, "word" and "12".
    QCOMPARE(bean.textCount, 20000 * 5);
    QCOMPARE(bean.lineCount, 20000);
}

void TestStringUtils::shownNumberFollowsSetting()
{
    // Four ideographs and two marks give 6, and text-only mode gives 4; the space and the line end
    // count in neither. The same bean gives both numbers, so the setting is read at the time of
    // the call, not when counting.
    const WordsBean bean = StringUtils::_countWords(u"你好，世界。 \n"_qs);
    QCOMPARE(bean.getWordsNumBySetting(), 6);
    await(SettingUtils::isOnlyTextMode().setValue(true));
    QCOMPARE(bean.getWordsNumBySetting(), 4);
}

void TestStringUtils::textTests_data()
{
    // The first column names the function to call; b is used by isBetweenWord alone, and the other
    // rows leave it empty.
    QTest::addColumn<QString>("test");
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("expected");

    QTest::newRow("digit found") << "isDigit" << u"第3章"_qs << "" << true;
    QTest::newRow("full-width digit is no digit") << "isDigit" << u"第３章"_qs << "" << false;
    QTest::newRow("letter found") << "isLetter" << u"中Z"_qs << "" << true;
    QTest::newRow("no letter") << "isLetter" << u"123中"_qs << "" << false;
    QTest::newRow("full-width comma") << "isSymbol" << u"好，"_qs << "" << true;
    QTest::newRow("semicolon") << "isSymbol" << u"a;"_qs << "" << true;
    // Neither the full-width nor the ASCII colon is a symbol here, although countWords does count
    // the full-width one as a symbol.
    QTest::newRow("colon is no symbol") << "isSymbol" << u"a：:"_qs << "" << false;
    QTest::newRow("empty is empty") << "isEmpty" << QString() << "" << true;
    QTest::newRow("blank is not empty") << "isEmpty" << u" "_qs << "" << false;
    QTest::newRow("between words") << "isBetweenWord" << u"hello"_qs << u"world"_qs << true;
    // The text before may end in punctuation, but an ideograph on either side or an empty side
    // gives false.
    QTest::newRow("after a comma") << "isBetweenWord" << u"one,"_qs << u"two"_qs << true;
    QTest::newRow("after a full stop") << "isBetweenWord" << u"好。"_qs << u"2"_qs << true;
    QTest::newRow("before an ideograph") << "isBetweenWord" << u"abc"_qs << u"中"_qs << false;
    QTest::newRow("after an ideograph") << "isBetweenWord" << u"中"_qs << u"abc"_qs << false;
    QTest::newRow("empty before") << "isBetweenWord" << QString() << u"a"_qs << false;
    QTest::newRow("empty after") << "isBetweenWord" << u"a"_qs << QString() << false;
    // A phone number is exactly eleven ASCII digits starting with 1; a country code, a blank or
    // full-width digits make it fail.
    QTest::newRow("phone") << "isPhone" << u"13812345678"_qs << "" << true;
    QTest::newRow("phone with country code") << "isPhone" << u"+8613812345678"_qs << "" << false;
    QTest::newRow("phone 86 prefix") << "isPhone" << u"8613812345678"_qs << "" << false;
    QTest::newRow("eleven digits not starting with 1") << "isPhone" << u"23812345678"_qs << "" << false;
    QTest::newRow("ten digits") << "isPhone" << u"1381234567"_qs << "" << false;
    QTest::newRow("phone with a blank") << "isPhone" << u"138 1234567"_qs << "" << false;
    QTest::newRow("full-width digits") << "isPhone" << u"１３８１２３４５６７８"_qs << "" << false;
}

void TestStringUtils::textTests()
{
    QFETCH(QString, test);
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, expected);

    // The chain below sets this by the name in the row. A misspelt name ends in QFAIL; otherwise
    // it would pass unnoticed wherever false is expected.
    bool actual = false;
    if (test == u"isDigit")
        actual = StringUtils::isDigit(a);
    else if (test == u"isLetter")
        actual = StringUtils::isLetter(a);
    else if (test == u"isSymbol")
        actual = StringUtils::isSymbol(a);
    else if (test == u"isEmpty")
        actual = StringUtils::isEmpty(a) && !StringUtils::isNotEmpty(a);
    else if (test == u"isBetweenWord")
        actual = StringUtils::isBetweenWord(a, b);
    else if (test == u"isPhone")
        actual = StringUtils::isPhone(a);
    else
        QFAIL("unknown test");
    QCOMPARE(actual, expected);
}

void TestStringUtils::unstorableUnitsBecomeReplacementCharacters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    const QChar high(0xD83D);
    const QChar low(0xDE00);
    const QString emoji = QStringLiteral("\U0001F600");
    QTest::newRow("pairs stay") << u"前𠮷后"_qs + emoji << u"前𠮷后"_qs + emoji;
    QTest::newRow("high half before an ideograph") << u"前"_qs + QChar(0xD800) + u"后"_qs << u"前\uFFFD后"_qs;
    QTest::newRow("low half alone") << u"前"_qs + low + u"后"_qs << u"前\uFFFD后"_qs;
    QTest::newRow("high half at the end") << u"前"_qs + high << u"前\uFFFD"_qs;
    QTest::newRow("low half at the start") << QString(low) + u"后"_qs << u"\uFFFD后"_qs;
    // A low half followed by a high half is not a pair, so each is replaced by itself. In the next
    // row only the first high half is replaced, because the second has its low half.
    QTest::newRow("halves the wrong way round") << QString(low) + high << u"\uFFFD\uFFFD"_qs;
    QTest::newRow("two high halves, then a pair") << QString(high) + high + low << u"\uFFFD"_qs + emoji;
    // U+FFFE and U+FFFF are replaced although they are not surrogates. Each bad unit becomes
    // exactly one U+FFFD, so the length and the later positions stay the same.
    QTest::newRow("noncharacters") << u"\uFFFE前\uFFFF"_qs << u"\uFFFD前\uFFFD"_qs;
    QTest::newRow("U+FEFF stays") << u"\uFEFF前"_qs << u"\uFEFF前"_qs;
    QTest::newRow("empty") << QString() << QString();
}

void TestStringUtils::unstorableUnitsBecomeReplacementCharacters()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(StringUtils::wellFormed(text), expected);
    QString inPlace = text;
    // The return value tells whether anything was changed.
    QCOMPARE(StringUtils::makeWellFormed(inPlace), text != expected);
    QCOMPARE(inPlace, expected);
    // A text without lone halves comes back as the same string, not a copy.
    if (text == expected)
        QCOMPARE(StringUtils::wellFormed(text).constData(), text.constData());

    // Long texts are read in blocks: the same at every place near a block's edge.
    for (const int padding : {255, 256, 510, 511, 512, 513, 1023}) {
        // The padding moves the row's text across 256, 512 and 1024. In "pairs stay" with 510, the
        // first pair takes units 511 and 512, so a boundary at 512 would fall between its halves.
        const QString before(padding, u'字');
        QCOMPARE(StringUtils::wellFormed(before + text + before), before + expected + before);
    }

    // Inside a range, a pair that crosses its edge is whole.
    const QString pair = QStringLiteral("\U0001F600");
    // The range starts at the low half of the first pair and stops before the low half of the
    // last. Judged by the range alone both would be lone halves, so the code has to look one unit
    // past each edge.
    QString around = pair + text + pair;
    StringUtils::makeWellFormed(around, 1, around.size() - 1);
    QCOMPARE(around, pair + expected + pair);
}

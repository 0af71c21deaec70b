#include "test_editor_utils.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

#include "core/setting/quick_words_setting.h"
#include "core/setting/setting_utils.h"
#include "core/setting/sp_utils.h"
#include "pages/book_page/editor_utils.h"
#include "pages/book_page/quick_input_bar_utils.h"
#include "support/test_env.h"
#include "tab_fixture.h"

namespace {

// The five editor settings of a case, written as "line/indent" plus flags: "one/two", "+force", "+twin",
// "-clear".
void applySettings(const QString &spec)
{
    const QStringList parts = spec.split(u' ', Qt::SkipEmptyParts);
    const QStringList modes = parts.value(0).split(u'/');
    await(SettingUtils::paragraphLine().setValue(modes.value(0)));
    await(SettingUtils::paragraphIndent().setValue(modes.value(1)));
    await(SettingUtils::isForceFullSpace().setValue(!parts.contains(QStringLiteral("-force"))));
    await(SettingUtils::isTwinSymbol().setValue(parts.contains(QStringLiteral("+twin"))));
    await(SettingUtils::isClearExtraSpace().setValue(!parts.contains(QStringLiteral("-clear"))));
}

// "ab|c" is the text abc with the caret after b; "a[bc]" selects bc.
OvTextValue valueOf(const QString &marked)
{
    OvTextValue value;
    QString text = marked;
    const qsizetype open = text.indexOf(u'[');
    if (open >= 0) {
        text.remove(open, 1);
        const qsizetype close = text.indexOf(u']');
        text.remove(close, 1);
        value.base = int(open);
        value.extent = int(close);
    } else {
        const qsizetype caret = text.indexOf(u'|');
        text.remove(caret, 1);
        value.base = value.extent = int(caret);
    }
    value.text = text;
    return value;
}

QString marked(const OvTextValue &value)
{
    QString text = value.text;
    if (value.base == value.extent)
        text.insert(value.base, u'|');
    else
        text.insert(value.end(), u']').insert(value.start(), u'[');
    return text;
}

const QString defaults = QStringLiteral("one/two");

} // namespace

TestEditorUtils::TestEditorUtils() = default;
TestEditorUtils::~TestEditorUtils() = default;

void TestEditorUtils::init()
{
    m_env = std::make_unique<TestEnv>();
    applySettings(defaults);
}

void TestEditorUtils::cleanup()
{
    m_env.reset();
}

void TestEditorUtils::formatsTypedText_data()
{
    QTest::addColumn<QString>("settings");
    QTest::addColumn<bool>("isTitle");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("expected");

    const QString fs = QStringLiteral("\u3000");
    QTest::newRow("space in an empty body") << defaults << false << "|"
                                            << " |" << fs + "|";
    QTest::newRow("space after a letter") << defaults << false << "a|"
                                          << "a |"
                                          << "a |";
    QTest::newRow("space after a line break") << defaults << false << "\n|"
                                              << "\n |"
                                              << "\n" + fs + "|";
    QTest::newRow("space after one indent") << defaults << false << "a\n" + fs + "|"
                                            << "a\n" + fs + " |"
                                            << "a\n" + fs + fs + "|";
    QTest::newRow("space after two indents stays") << defaults << false << "a\n" + fs + fs + "|"
                                                   << "a\n" + fs + fs + " |"
                                                   << "a\n" + fs + fs + " |";
    QTest::newRow("space at the start, full space off") << "one/two -force" << false << "|"
                                                        << " |"
                                                        << " |";
    QTest::newRow("space in the title") << defaults << true << "|"
                                        << " |"
                                        << " |";
    QTest::newRow("Enter, one and two") << "one/two" << false << "甲|乙"
                                        << "甲\n|乙"
                                        << "甲\n\n" + fs + fs + "|乙";
    QTest::newRow("Enter, zero and two") << "zero/two" << false << "甲|"
                                         << "甲\n|"
                                         << "甲\n" + fs + fs + "|";
    QTest::newRow("Enter, one and not") << "one/not" << false << "甲|"
                                        << "甲\n|"
                                        << "甲\n\n|";
    QTest::newRow("Enter, zero and not") << "zero/not" << false << "甲|"
                                         << "甲\n|"
                                         << "甲\n|";
    QTest::newRow("Enter over a selection") << "one/two" << false << "甲[乙]丙"
                                            << "甲\n|丙"
                                            << "甲\n\n" + fs + fs + "|丙";
    QTest::newRow("opening bracket, pairs on") << "one/two +twin" << false << "甲|"
                                               << "甲（|"
                                               << "甲（|）";
    QTest::newRow("closing bracket, pairs on") << "one/two +twin" << false << "甲|"
                                               << "甲）|"
                                               << "甲）|";
    QTest::newRow("bracket over a word") << "one/two +twin" << false << "a [word] b"
                                         << "a (| b"
                                         << "a (|) b";
    QTest::newRow("opening quote in the title") << "one/two +twin" << true << "|"
                                                << "“|"
                                                << "“|”";
    QTest::newRow("opening bracket, pairs off") << "one/two" << false << "|"
                                                << "（|"
                                                << "（|";
    QTest::newRow("pasted carriage returns") << defaults << false << "x|"
                                             << "x一\r\n二\r三\n\r四|"
                                             << "x一\n二\n三\n四|";
    QTest::newRow("deleting formats nothing") << "one/two +twin" << false << "（|"
                                              << "|"
                                              << "|";
}

void TestEditorUtils::formatsTypedText()
{
    QFETCH(QString, settings);
    QFETCH(bool, isTitle);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(QString, expected);
    applySettings(settings);
    QCOMPARE(marked(EditorUtils::format(valueOf(before), valueOf(after), isTitle)), expected);
}

void TestEditorUtils::closingQuoteFromAHardwareKeyboardTypesThePair()
{
    applySettings(QStringLiteral("one/two +twin"));
    const OvTextValue at = valueOf(QStringLiteral("甲|"));
    QCOMPARE(marked(*EditorUtils::checkTwinSymbol(QStringLiteral("”"), at, true)), QStringLiteral("甲“|”"));
    QCOMPARE(marked(*EditorUtils::checkTwinSymbol(QStringLiteral("’"), at, true)), QStringLiteral("甲‘|’"));
    QVERIFY(!EditorUtils::checkTwinSymbol(QStringLiteral("”"), at, false));
    QVERIFY(!EditorUtils::checkTwinSymbol(QStringLiteral("）"), at, true));
    QVERIFY(!EditorUtils::checkTwinSymbol(QStringLiteral("……"), at, false));
}

void TestEditorUtils::reformatsWholeBodies_data()
{
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    const QString fs = QStringLiteral("\u3000");
    const QString in = fs + fs;
    QTest::newRow("defaults") << defaults << "  hello   world  \n\n\n中 文" << in + "hello world\n\n" + in + "中文";
    QTest::newRow("lines and indents kept, spaces cleared") << "not/not"
                                                            << "  a  b \n\n" + fs + "中" + fs + " 文\t\r\n末"
                                                            << "  a b\n\n" + fs + "中文\n末";
    QTest::newRow("no blank lines, two indents") << "zero/two"
                                                 << "\n\n第一段\n \n\n第二段。Hi,  there\n"
                                                 << in + "第一段\n" + in + "第二段。Hi, there";
    QTest::newRow("one blank line, no indent") << "one/zero" << in + "甲\n乙  \n\n\n丙"
                                               << "甲\n\n乙\n\n丙";
    QTest::newRow("blank lines kept, no indent") << "not/zero"
                                                 << "\n\n" + in + "甲\n\n  乙"
                                                 << "甲\n\n乙";
    QTest::newRow("spaces kept when clearing is off") << "not/not -clear"
                                                      << "甲  乙 \n丙"
                                                      << "甲  乙 \n丙";
    QTest::newRow("unknown settings change nothing") << "other/other"
                                                     << "  甲  乙 \n\n丙"
                                                     << "  甲乙\n\n丙";
    QTest::newRow("full-width spaces, zero-width no-break space")
        << defaults << fs + "\uFEFF甲" + fs + "乙\uFEFF" << in + "甲乙";
}

void TestEditorUtils::reformatsWholeBodies()
{
    QFETCH(QString, settings);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    applySettings(settings);
    const QString once = EditorUtils::smartCompose(text);
    QCOMPARE(once, expected);
    QCOMPARE(EditorUtils::smartCompose(once), once);
}

void TestEditorUtils::formattingThroughTheField()
{
    TabFixture f(QStringLiteral("甲\n乙"));
    // After the fixture: its fresh folders start from the stored defaults.
    applySettings(QStringLiteral("one/two +twin"));
    f.caretInBody();
    QTest::keyClick(f.body(), Qt::Key_Return);
    QCOMPARE(f.tab->textController()->text(), QStringLiteral("甲\n乙\n\n\u3000\u3000"));
    QCOMPARE(f.tab->undoUtils().historyCount(), 1);
    // The caret moved by the writer since the last edit decides where a paragraph starts.
    f.tab->textController()->setSelection(2, 2);
    QTest::keyClick(f.body(), Qt::Key_Space);
    QCOMPARE(f.tab->textController()->text(), QStringLiteral("甲\n\u3000乙\n\n\u3000\u3000"));
    // A composition committed through the input method types the pair as one step.
    f.tab->textController()->setSelection(1, 1);
    TabFixture::preedit(f.body(), QStringLiteral("kuohao"));
    TabFixture::commit(f.body(), QStringLiteral("（"));
    QCOMPARE(f.tab->textController()->text(), QStringLiteral("甲（）\n\u3000乙\n\n\u3000\u3000"));
    QCOMPARE(f.tab->textController()->value().extent, 2);
    QCOMPARE(f.tab->undoUtils().historyCount(), 3);
    f.tab->undo();
    QCOMPARE(f.tab->textController()->text(), QStringLiteral("甲\n\u3000乙\n\n\u3000\u3000"));
    // Pasted text with carriage returns.
    QGuiApplication::clipboard()->setText(QStringLiteral("一\r\n二\r三"));
    f.caretInBody();
    QTest::keyClick(f.body(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(f.tab->textController()->text(), QStringLiteral("甲\n\u3000乙\n\n\u3000\u3000一\n二\n三"));
    QTRY_COMPARE_WITH_TIMEOUT(f.storedText(), f.tab->textController()->text(), TabFixture::slowWait);
}

void TestEditorUtils::smartComposeIsOneStepAndIdempotent()
{
    TabFixture f(QStringLiteral("  第一段  \n\n\n第二 段"));
    f.caretInBody();
    TabFixture::type(f.body(), QStringLiteral("。"));
    f.tab->smartCompose();
    const QString composed = QStringLiteral("\u3000\u3000第一段\n\n\u3000\u3000第二段。");
    QCOMPARE(f.tab->textController()->text(), composed);
    QCOMPARE(f.tab->undoUtils().historyCount(), 2);
    f.tab->smartCompose();
    QCOMPARE(f.tab->undoUtils().historyCount(), 2);
    QCOMPARE(f.book.ui.log().count(QStringLiteral("toast:") + TagLogic::smartComposeDone), 2);
    QTRY_COMPARE_WITH_TIMEOUT(f.storedText(), composed, TabFixture::slowWait);
    f.tab->undo();
    QCOMPARE(f.tab->textController()->text(), QStringLiteral("  第一段  \n\n\n第二 段。"));
    QTRY_COMPARE_WITH_TIMEOUT(f.storedText(), QStringLiteral("  第一段  \n\n\n第二 段。"), TabFixture::slowWait);
    // The title bar's command with no tab open.
    f.book.logic->closeAllTabPage();
    f.book.logic->smartCompose();
    QCOMPARE(f.book.ui.log().last(), QStringLiteral("toast:未打开文章"));
}

void TestEditorUtils::quickInputListsAndPhrases()
{
    const QStringList &symbols = QuickInputBarUtils::symbols();
    QCOMPARE(symbols.size(), 33);
    QCOMPARE(symbols.first(), QStringLiteral("，"));
    QCOMPARE(symbols.at(9), QStringLiteral("……"));
    QCOMPARE(symbols.at(18), QStringLiteral("@"));
    QCOMPARE(symbols.last(), QStringLiteral("」"));
    const QStringList &twins = QuickInputBarUtils::twinSymbols();
    QCOMPARE(twins.size(), 16);
    for (const QString &pair : twins)
        QCOMPARE(pair.size(), 2);
    QCOMPARE(twins.at(1), QStringLiteral("\"\""));
    QCOMPARE(twins.last(), QStringLiteral("『』"));
}

void TestEditorUtils::phraseChecks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("phrases");
    QTest::addColumn<int>("editing");
    QTest::addColumn<QString>("why");

    const QString twenty(20, QChar(0x77ED));
    const QString empty = QuickInputBarUtils::phraseEmpty;
    const QString tooLong = QuickInputBarUtils::phraseTooLong;
    const QString exists = QuickInputBarUtils::phraseExists;
    QTest::newRow("one character") << "嗯" << QStringList() << -1 << "";
    QTest::newRow("exactly 20") << twenty << QStringList() << -1 << "";
    QTest::newRow("21 refused") << twenty + "长" << QStringList() << -1 << tooLong;
    QTest::newRow("20 units of surrogate pairs") << QString("😀").repeated(10) << QStringList() << -1 << "";
    QTest::newRow("21 units") << QString("😀").repeated(10) + "a" << QStringList() << -1 << tooLong;
    QTest::newRow("empty") << "" << QStringList() << -1 << empty;
    QTest::newRow("spaces only") << "   " << QStringList() << -1 << empty;
    QTest::newRow("full-width spaces and a tab") << "\u3000\u3000\t" << QStringList() << -1 << empty;
    QTest::newRow("30 spaces are empty, not too long") << QString(30, ' ') << QStringList() << -1 << empty;
    QTest::newRow("inner space kept") << " 你 好 " << QStringList() << -1 << "";
    QTest::newRow("duplicate") << "你好" << QStringList{"嗯", "你好"} << -1 << exists;
    QTest::newRow("duplicate of another while editing") << "你好" << QStringList{"嗯", "你好"} << 0 << exists;
    QTest::newRow("own text while editing") << "你好" << QStringList{"嗯", "你好"} << 1 << "";
    QTest::newRow("case differs") << "Ab" << QStringList{"ab"} << -1 << "";
}

void TestEditorUtils::phraseChecks()
{
    QFETCH(QString, text);
    QFETCH(QStringList, phrases);
    QFETCH(int, editing);
    QFETCH(QString, why);

    QCOMPARE(QuickInputBarUtils::checkPhrase(text, phrases, editing), why);
}

void TestEditorUtils::phraseEditsActWhereThePhraseStands()
{
    BookFixture f;
    const auto stored = [&f] { return QuickWordsSetting(f.small.book.id).value().value(); };
    QVERIFY(await(f.logic->addQuickWord(QStringLiteral("甲"))));
    QVERIFY(await(f.logic->addQuickWord(QStringLiteral("乙"))));
    QVERIFY(await(f.logic->addQuickWord(QStringLiteral("丙"))));
    QVERIFY(!await(f.logic->addQuickWord(QStringLiteral("乙"))));
    QVERIFY(!await(f.logic->addQuickWord(QStringLiteral("  "))));
    QCOMPARE(f.ui.log().mid(f.ui.log().size() - 2),
        (QStringList{QStringLiteral("toastLong:该短语已存在"), QStringLiteral("toastLong:请输入短语")}));
    QCOMPARE(stored(), (QStringList{"甲", "乙", "丙"}));

    // A refused edit keeps the dialog open and stores nothing.
    QVERIFY(!await(f.logic->updateQuickWord(1, QStringLiteral("乙"), QStringLiteral("甲"))));
    QVERIFY(!await(f.logic->updateQuickWord(1, QStringLiteral("乙"), QString(21, QChar(0x957F)))));
    QCOMPARE(f.ui.log().last(), QStringLiteral("toastLong:字数超限，限20个字符"));
    QVERIFY(await(f.logic->updateQuickWord(1, QStringLiteral("乙"), QStringLiteral("乙"))));
    QCOMPARE(stored(), (QStringList{"甲", "乙", "丙"}));

    // A chip's remove mark tapped twice before the chips are rebuilt removes one phrase.
    await(f.logic->removeQuickWord(1, QStringLiteral("乙")));
    await(f.logic->removeQuickWord(1, QStringLiteral("乙")));
    QCOMPARE(stored(), (QStringList{"甲", "丙"}));

    // An edit opened before the list changed finds its phrase where it stands now.
    QVERIFY(await(f.logic->addQuickWord(QStringLiteral("丁"))));
    await(f.logic->removeQuickWord(0, QStringLiteral("甲")));
    QVERIFY(await(f.logic->updateQuickWord(2, QStringLiteral("丁"), QStringLiteral("戊"))));
    QCOMPARE(stored(), (QStringList{"丙", "戊"}));
    // ... and changes nothing once the phrase is gone, closing the dialog.
    QVERIFY(await(f.logic->updateQuickWord(0, QStringLiteral("甲"), QStringLiteral("己"))));
    QCOMPARE(stored(), (QStringList{"丙", "戊"}));

    QVERIFY(await(f.logic->addQuickWord(QStringLiteral("庚"))));
    await(f.logic->moveQuickWord(2, QStringLiteral("庚"), 0));
    QCOMPARE(stored(), (QStringList{"庚", "丙", "戊"}));
    // A stale drag (the phrase moved meanwhile) still moves the phrase it showed.
    await(f.logic->moveQuickWord(2, QStringLiteral("庚"), 2));
    QCOMPARE(stored(), (QStringList{"丙", "戊", "庚"}));
    await(f.logic->moveQuickWord(0, QStringLiteral("不在"), 2));
    QCOMPARE(stored(), (QStringList{"丙", "戊", "庚"}));

    // An index the list no longer has changes and stores nothing.
    await(f.logic->quickWords().remove(7));
    QCOMPARE(stored(), (QStringList{"丙", "戊", "庚"}));
    // Another book has its own list.
    QCOMPARE(QuickWordsSetting(QStringLiteral("other-book")).value().size(), 0);
}

#include "test_tag_logic.h"

#include <QClipboard>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "core/logic/logic_registry.h"
#include "core/setting/setting_utils.h"
#include "core/utils/undo_utils.h"
#include "support/text_read_counter.h"
#include "tab_fixture.h"
#include "widgets/ov_text_field/ov_line_height_layout.h"

namespace {

int toastCount(const TabFixture &f, const QString &text)
{
    return int(f.book.ui.log().count(QStringLiteral("toast:") + text));
}

} // namespace

void TestTagLogic::typingSavesEveryCommitAndRereadsTheRow()
{
    TabFixture f(QStringLiteral("开头"));
    f.caretInBody();
    QTest::keyClicks(f.body(), QStringLiteral("abc"));
    // Each key press starts its save at once: the queue is busy before the event loop has run.
    QVERIFY(!ArticleSaveQueue::isIdle(f.id()));
    QTRY_COMPARE_WITH_TIMEOUT(f.storedText(), QStringLiteral("开头abc"), TabFixture::slowWait);
    QTRY_COMPARE_WITH_TIMEOUT(f.tab->article().value().text, QStringLiteral("开头abc"), TabFixture::slowWait);
    QTRY_COMPARE_WITH_TIMEOUT(f.tab->article().value().wordsNumAll, 3, TabFixture::slowWait);
    QCOMPARE(f.tab->getWordsNumShow(), QStringLiteral("3字"));

    f.caretInTitle();
    TabFixture::type(f.title(), QStringLiteral("！"));
    QTRY_COMPARE_WITH_TIMEOUT(f.storedName(), QStringLiteral("第一章！"), TabFixture::slowWait);
    QTRY_COMPARE_WITH_TIMEOUT(f.tab->article().value().name, QStringLiteral("第一章！"), TabFixture::slowWait);
    QCOMPARE(f.storedText(), QStringLiteral("开头abc"));
}

void TestTagLogic::aKeystrokeReadsNoStoredTextBack()
{
    const QString text(20000, QChar(0x6587));
    TabFixture f(text);
    f.caretInBody();
    BookFixture::settle();
    {
        TextReadCounter counter;
        TabFixture::commit(f.body(), QStringLiteral("的"));
        // The save, the tab's re-read of the stored row and what the update event sets off.
        QTRY_COMPARE_WITH_TIMEOUT(f.tab->article().value().wordsNumAll, 20001, TabFixture::slowWait);
        BookFixture::settle();
        QCOMPARE(counter.reads(), QStringList());
    }
    // The row shown holds the text as typed, the times and counts as stored.
    const Article shown = f.tab->article().value();
    QCOMPARE(shown.text, text + QStringLiteral("的"));
    const Article stored = *f.stored();
    QCOMPARE(stored.text, shown.text);
    QCOMPARE(shown, stored);
}

void TestTagLogic::closingTheTabRightAfterTypingKeepsTheText_data()
{
    QTest::addColumn<bool>("composing");
    QTest::newRow("typed keys") << false;
    QTest::newRow("composition still open") << true;
}

void TestTagLogic::closingTheTabRightAfterTypingKeepsTheText()
{
    QFETCH(bool, composing);
    TabFixture f(QString(100000, QChar(0x6587)));
    f.caretInBody();
    QTest::keyClicks(f.body(), QStringLiteral("xyz"));
    if (composing)
        TabFixture::preedit(f.body(), QStringLiteral("我们"));
    const QString id = f.id();
    QPointer<TagLogic> tab = f.tab;
    f.book.logic->closeTabPage(f.tab->articleRow());
    QTRY_VERIFY(!tab);
    // What the editing screen awaits when a tab closes.
    await(ArticleHelper::waitForSaves(id));
    const QString expected = QString(100000, QChar(0x6587)) + QStringLiteral("xyz") + (composing ? "我们" : "");
    QCOMPARE(BookFixture::stored<Article>(id)->text, expected);
}

void TestTagLogic::closingTheScreenAndQuittingKeepTheText()
{
    auto f = std::make_unique<TabFixture>(QStringLiteral("旧"));
    f->caretInBody();
    TabFixture::type(f->body(), QStringLiteral("新"));
    TabFixture::preedit(f->body(), QStringLiteral("字"));
    const QString id = f->id();
    // The screen awaits finishSaves before it goes; quitting flushes the queue and closes the database.
    await(f->book.logic->finishSaves());
    QVERIFY(ArticleSaveQueue::isIdle());
    QCOMPARE(BookFixture::stored<Article>(id)->text, QStringLiteral("旧新字"));

    TabFixture::type(f->body(), QStringLiteral("尾"));
    LogicRegistry::instance().remove<BookLogic>();
    await(ArticleHelper::flushPendingSaves());
    QCOMPARE(BookFixture::stored<Article>(id)->text, QStringLiteral("旧新字尾"));
}

void TestTagLogic::compositionIsOneSaveAndOneStepWhenCommitted()
{
    TabFixture f(QStringLiteral("你好"));
    f.caretInBody();
    for (const QString &step : {QStringLiteral("w"), QStringLiteral("wo"), QStringLiteral("women")}) {
        TabFixture::preedit(f.body(), step);
        QVERIFY(ArticleSaveQueue::isIdle(f.id()));
    }
    QCOMPARE(f.tab->undoUtils().historyCount(), 0);
    TabFixture::commit(f.body(), QStringLiteral("我们"));
    QVERIFY(!ArticleSaveQueue::isIdle(f.id()));
    QCOMPARE(f.tab->undoUtils().historyCount(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(f.storedText(), QStringLiteral("你好我们"), TabFixture::slowWait);

    f.tab->undo();
    QCOMPARE(f.tab->textController()->text(), QStringLiteral("你好"));
    QTRY_COMPARE_WITH_TIMEOUT(f.storedText(), QStringLiteral("你好"), TabFixture::slowWait);
}

void TestTagLogic::unchangedResultRecordsNothing()
{
    TabFixture f(QStringLiteral("abc"));
    f.caretInBody();
    // A cancelled composition, and a character typed over its own selection.
    TabFixture::preedit(f.body(), QStringLiteral("x"));
    TabFixture::preedit(f.body(), QString());
    f.tab->textController()->setSelection(1, 2);
    QTest::keyClicks(f.body(), QStringLiteral("b"));
    QCOMPARE(f.tab->textController()->text(), QStringLiteral("abc"));
    QVERIFY(ArticleSaveQueue::isIdle(f.id()));
    QCOMPARE(f.tab->undoUtils().historyCount(), 0);
    // setText with the same text ignores a different selection.
    f.tab->setText(OvTextValue{QStringLiteral("abc"), 0, 0});
    QCOMPARE(f.tab->undoUtils().historyCount(), 0);
    QCOMPARE(f.tab->textController()->value().start(), 2);
}

void TestTagLogic::undoKeepsFiftyOneStepsAndRedoFollowsTheRules()
{
    TabFixture f;
    f.caretInBody();
    const QString typed = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ01234567");
    QCOMPARE(typed.size(), 60);
    QTest::keyClicks(f.body(), typed);
    QCOMPARE(f.tab->undoUtils().historyCount(), UndoUtils::maxSteps);
    for (int i = 0; i < 60; ++i)
        f.tab->undo();
    QCOMPARE(f.tab->textController()->text(), typed.left(9));
    QCOMPARE(toastCount(f, UndoUtils::nothingToUndo), 9);
    QTRY_COMPARE_WITH_TIMEOUT(f.storedText(), typed.left(9), TabFixture::slowWait);

    // Redo brings back the last undone step with its caret; a new edit empties the redo queue.
    f.tab->redo();
    QCOMPARE(f.tab->textController()->text(), typed.left(10));
    QCOMPARE(f.tab->textController()->value().extent, 10);
    f.tab->undo();
    f.tab->undo();
    QCOMPARE(toastCount(f, UndoUtils::nothingToUndo), 10);
    QCOMPARE(f.tab->undoUtils().redoCount(), UndoUtils::maxSteps);
    f.caretInBody();
    QTest::keyClicks(f.body(), QStringLiteral("!"));
    f.tab->redo();
    QCOMPARE(toastCount(f, UndoUtils::nothingToRedo), 1);
    QCOMPARE(f.tab->textController()->text(), typed.left(9) + QStringLiteral("!"));
    QTRY_COMPARE_WITH_TIMEOUT(f.storedText(), typed.left(9) + QStringLiteral("!"), TabFixture::slowWait);
}

void TestTagLogic::undoKeysReachTheTab_data()
{
    QTest::addColumn<int>("redoKey");
    QTest::addColumn<int>("redoModifiers");
    QTest::newRow("Ctrl+Shift+Z") << int(Qt::Key_Z) << int(Qt::ControlModifier | Qt::ShiftModifier);
    QTest::newRow("Ctrl+Y") << int(Qt::Key_Y) << int(Qt::ControlModifier);
}

void TestTagLogic::undoKeysReachTheTab()
{
    QFETCH(int, redoKey);
    QFETCH(int, redoModifiers);
    TabFixture f(QStringLiteral("甲"));
    f.caretInBody();
    TabFixture::type(f.body(), QStringLiteral("乙丙"));
    QTest::keyClick(f.body(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(f.tab->textController()->text(), QStringLiteral("甲乙"));
    QCOMPARE(f.tab->undoUtils().redoCount(), 1);
    QTest::keyClick(f.body(), Qt::Key(redoKey), Qt::KeyboardModifiers(redoModifiers));
    QCOMPARE(f.tab->textController()->text(), QStringLiteral("甲乙丙"));
    // The title's keys reach the same history.
    f.caretInTitle();
    QTest::keyClick(f.title(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(f.tab->textController()->text(), QStringLiteral("甲乙"));
    QTRY_COMPARE_WITH_TIMEOUT(f.storedText(), QStringLiteral("甲乙"), TabFixture::slowWait);
}

void TestTagLogic::undoCommitsAnOpenCompositionFirst()
{
    TabFixture f(QStringLiteral("一"));
    f.caretInBody();
    TabFixture::type(f.body(), QStringLiteral("二"));
    TabFixture::preedit(f.body(), QStringLiteral("san"));
    f.tab->undo();
    // The composition became a step of its own, and that step was undone.
    QVERIFY(!f.tab->textController()->isComposing());
    QCOMPARE(f.tab->textController()->text(), QStringLiteral("一二"));
    f.tab->undo();
    QCOMPARE(f.tab->textController()->text(), QStringLiteral("一"));
    QCOMPARE(f.storedText(), QStringLiteral("一"));
}

void TestTagLogic::programEditsAreOneStepSavedLikeTyping()
{
    TabFixture f(QStringLiteral("正文"));
    f.tab->setText(OvTextValue{QStringLiteral("正文改"), 3, 3});
    f.tab->setTitle(OvTextValue{QStringLiteral("新标题")});
    QCOMPARE(f.tab->undoUtils().historyCount(), 2);
    QTRY_COMPARE_WITH_TIMEOUT(f.storedText(), QStringLiteral("正文改"), TabFixture::slowWait);
    QTRY_COMPARE_WITH_TIMEOUT(f.storedName(), QStringLiteral("新标题"), TabFixture::slowWait);

    f.tab->setTitleAndText(OvTextValue{QStringLiteral("标题三")}, OvTextValue{QStringLiteral("全新")});
    QCOMPARE(f.tab->undoUtils().historyCount(), 3);
    f.tab->undo();
    QCOMPARE(f.tab->titleController()->text(), QStringLiteral("新标题"));
    QCOMPARE(f.tab->textController()->text(), QStringLiteral("正文改"));
    f.tab->undo();
    f.tab->undo();
    QCOMPARE(f.tab->titleController()->text(), QStringLiteral("第一章"));
    QCOMPARE(f.tab->textController()->text(), QStringLiteral("正文"));
    QTRY_COMPARE_WITH_TIMEOUT(f.storedText(), QStringLiteral("正文"), TabFixture::slowWait);
    QTRY_COMPARE_WITH_TIMEOUT(f.storedName(), QStringLiteral("第一章"), TabFixture::slowWait);

    // A step holds the changed piece, not the texts around it.
    const QString big(1000000, QChar(0x5B57));
    f.tab->setText(OvTextValue{big});
    f.tab->setText(OvTextValue{big + QStringLiteral("尾")});
    f.tab->undo();
    QCOMPARE(f.tab->textController()->text().size(), big.size());
}

void TestTagLogic::titleStaysOneLineOfAHundredCharacters()
{
    const QString ninety(90, QChar(0x9898));
    TabFixture f(QString(), ninety);
    f.caretInTitle();
    TabFixture::commit(f.title(), QStringLiteral("一\n二\r三") + QString(20, QChar(0x56DB)));
    const QString expected = ninety + QStringLiteral("一二三") + QString(7, QChar(0x56DB));
    QCOMPARE(f.tab->titleController()->text(), expected);
    QCOMPARE(f.tab->undoUtils().historyCount(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(f.storedName(), expected, TabFixture::slowWait);
    // A program-made title keeps the same rules.
    f.tab->setTitle(OvTextValue{QStringLiteral("短\n题") + QString(200, QChar(0x957F))});
    QCOMPARE(f.tab->titleController()->text().size(), TagLogic::titleMaxLength);
    QVERIFY(!f.tab->titleController()->text().contains(u'\n'));
}

void TestTagLogic::takeOverStartsTheHistoryAfresh()
{
    TabFixture f(QStringLiteral("本地"));
    f.caretInBody();
    TabFixture::type(f.body(), QStringLiteral("字"));
    QTRY_COMPARE_WITH_TIMEOUT(f.storedText(), QStringLiteral("本地字"), TabFixture::slowWait);
    Article fromServer = f.tab->articleRow();
    fromServer.text = QStringLiteral("服务器的文字");
    fromServer.name = QStringLiteral("服务器标题");
    QSignalSpy reset(f.tab, &TagLogic::historyReset);
    f.tab->takeOver(fromServer);
    QCOMPARE(reset.count(), 1);
    QVERIFY(ArticleSaveQueue::isIdle(f.id()));
    f.tab->undo();
    QCOMPARE(f.tab->textController()->text(), QStringLiteral("服务器的文字"));
    QCOMPARE(toastCount(f, UndoUtils::nothingToUndo), 1);
    // The program's write is not saved; the next keystroke saves on top of the server's text.
    QCOMPARE(f.storedText(), QStringLiteral("本地字"));
    f.caretInBody();
    TabFixture::type(f.body(), QStringLiteral("！"));
    QTRY_COMPARE_WITH_TIMEOUT(f.storedText(), QStringLiteral("服务器的文字！"), TabFixture::slowWait);
}

void TestTagLogic::renameElsewhereReachesTheTitleField()
{
    TabFixture f(QStringLiteral("正文"));
    f.caretInTitle();
    QTest::keyClicks(f.title(), QStringLiteral("AB"));
    QTRY_COMPARE_WITH_TIMEOUT(f.storedName(), QStringLiteral("第一章AB"), TabFixture::slowWait);
    // The tab's own saves never move its field back to an older name.
    QCOMPARE(f.tab->titleController()->text(), QStringLiteral("第一章AB"));

    Article renamed = f.tab->articleRow();
    renamed.name = QStringLiteral("改名了");
    await(ArticleHelper::update(renamed, true));
    QTRY_COMPARE(f.tab->titleController()->text(), QStringLiteral("改名了"));
    f.caretInBody();
    TabFixture::type(f.body(), QStringLiteral("。"));
    QTRY_COMPARE_WITH_TIMEOUT(f.storedText(), QStringLiteral("正文。"), TabFixture::slowWait);
    BookFixture::settle();
    QCOMPARE(f.storedName(), QStringLiteral("改名了"));
    QCOMPARE(f.tab->titleController()->text(), QStringLiteral("改名了"));
}

void TestTagLogic::wordLimitWarnsOnce_data()
{
    QTest::addColumn<bool>("onlyText");
    QTest::addColumn<int>("words");
    QTest::addColumn<int>("symbols");
    QTest::addColumn<bool>("warns");
    QTest::addColumn<QString>("label");
    QTest::newRow("exactly the limit") << false << 120000 << 0 << false << "120000字";
    QTest::newRow("one over") << false << 120001 << 0 << true << "120001字";
    QTest::newRow("symbols count") << false << 100000 << 30000 << true << "130000字";
    QTest::newRow("only words count") << true << 100000 << 30000 << false << "100000字";
}

void TestTagLogic::wordLimitWarnsOnce()
{
    QFETCH(bool, onlyText);
    QFETCH(int, words);
    QFETCH(int, symbols);
    QFETCH(bool, warns);
    QFETCH(QString, label);
    BookFixture book;
    await(SettingUtils::isOnlyTextMode().setValue(onlyText));
    Article chapter = book.small.chapters.first();
    chapter.wordsNumText = words;
    chapter.wordsNumAll = words + symbols;
    auto *tab = new TagLogic(chapter, book.logic);
    QCOMPARE(tab->getWordsNumShow(), label);
    // The first check runs on the next turn of the event loop.
    BookFixture::settle();
    const QString message = QStringLiteral("message:") + TagLogic::wordsLimitTitle + u'|' + TagLogic::wordsLimitMessage;
    QTRY_COMPARE(tab->wordsLimitWarned(), warns);
    QCOMPARE(book.ui.log().count(message), warns ? 1 : 0);
    tab->checkWordsLimit();
    QCOMPARE(book.ui.log().count(message), warns ? 1 : 0);
    delete tab;
    await(SettingUtils::isOnlyTextMode().setValue(false));
}

void TestTagLogic::selectionIsCountedAfterItSettles()
{
    TabFixture f(QStringLiteral("天地玄黄，宇宙洪荒。"));
    QTRY_COMPARE(f.tab->getWordsNumShow(), QStringLiteral("10字"));
    f.caretInBody();
    f.tab->textController()->setSelection(0, 5);
    QTRY_COMPARE(f.tab->getWordsNumShow(), QStringLiteral("5字 / 10字"));
    // Collapsing the selection shows the chapter's count at once.
    f.tab->textController()->setSelection(3, 3);
    QCOMPARE(f.tab->getWordsNumShow(), QStringLiteral("10字"));
    // A selection in the title is never counted, and the focus leaving the body drops the count.
    f.tab->textController()->setSelection(0, 2);
    QTRY_COMPARE(f.tab->getWordsNumShow(), QStringLiteral("2字 / 10字"));
    f.caretInTitle();
    f.tab->titleController()->setSelection(0, 2);
    QCOMPARE(f.tab->getWordsNumShow(), QStringLiteral("10字"));
    await(SettingUtils::isOnlyTextMode().setValue(true));
    QCOMPARE(f.tab->getWordsNumShow(), QStringLiteral("8字"));
    await(SettingUtils::isOnlyTextMode().setValue(false));
}

void TestTagLogic::insertSymbolGoesToTheFocusedField()
{
    TabFixture f(QStringLiteral("正文"));
    f.body()->clearFocus();
    f.title()->clearFocus();
    f.tab->insertSymbol(QStringLiteral("，"));
    QCOMPARE(f.tab->undoUtils().historyCount(), 0);

    await(SettingUtils::isTwinSymbol().setValue(true));
    f.caretInBody(1);
    f.tab->insertSymbol(QStringLiteral("“"));
    QCOMPARE(f.tab->textController()->text(), QStringLiteral("正“”文"));
    QCOMPARE(f.tab->textController()->value().extent, 2);
    f.tab->insertSymbol(QStringLiteral("”"));
    QCOMPARE(f.tab->textController()->text(), QStringLiteral("正“””文"));
    f.tab->insertSymbol(QStringLiteral("……"));
    QCOMPARE(f.tab->textController()->value().extent, 5);
    QCOMPARE(f.tab->undoUtils().historyCount(), 3);
    // Tab in the body is the paragraph indent, as one step.
    QTest::keyClick(f.body(), Qt::Key_Tab);
    QCOMPARE(f.tab->textController()->text(), QStringLiteral("正“”……　　”文"));
    QVERIFY(f.body()->hasFocus());

    f.caretInTitle(0);
    f.tab->insertSymbol(QStringLiteral("《"));
    QCOMPARE(f.tab->titleController()->text(), QStringLiteral("《》第一章"));
    await(SettingUtils::isTwinSymbol().setValue(false));
    QTRY_COMPARE_WITH_TIMEOUT(f.storedText(), QStringLiteral("正“”……　　”文"), TabFixture::slowWait);
    QTRY_COMPARE_WITH_TIMEOUT(f.storedName(), QStringLiteral("《》第一章"), TabFixture::slowWait);
}

// A chapter of one paragraph of 100,000 characters opens in pieces, and a replacement that makes it more than three
// times as long goes into the document in pieces too: Qt lays out only what is near the view. Opened as one block, it
// was laid out whole, then again for each piece cut from it.
void TestTagLogic::aLongParagraphIsLaidOutOnlyNearTheView()
{
    QString text = QStringLiteral("　　");
    while (text.size() < 100'000)
        text += QStringLiteral("夜色沉沉，江面上只剩一盏孤灯，随波起伏。");
    TabFixture f(text);
    BookFixture::settle();
    f.body()->viewport()->repaint();
    const OvLineHeightLayout *layout = f.tab->textController()->layout();
    // A screen of the body holds about 500 characters.
    constexpr qint64 nearTheView = 20'000;
    QVERIFY2(layout->laidOutCharacters() < nearTheView, qPrintable(QString::number(layout->laidOutCharacters())));

    const qint64 before = layout->laidOutCharacters();
    const QString stretch = QStringLiteral("，风从江上吹来，吹过长堤与渡口，吹过沉睡的村庄");
    QVERIFY(f.tab->replaceArticle(QStringLiteral("，"), stretch));
    BookFixture::settle();
    f.body()->viewport()->repaint();
    QString expected = text;
    expected.replace(QStringLiteral("，"), stretch);
    QVERIFY(expected.size() > 300'000);
    QCOMPARE(f.tab->textController()->text(), expected);
    const qint64 replaced = layout->laidOutCharacters() - before;
    QVERIFY2(replaced < nearTheView, qPrintable(QString::number(replaced)));
    QTRY_COMPARE_WITH_TIMEOUT(f.storedText(), expected, TabFixture::slowWait);
}

// A paste of a paragraph of some hundred thousand characters goes into the field in steps, with the event loop
// running between them, and is still one edit: one undo step, one save of exactly the pasted text. A key pressed or a
// text written by the program before its last step first writes the rest, so nothing comes in between.
void TestTagLogic::aLongPasteGoesInBetweenEventsAsOneEdit()
{
    QString pasted;
    while (pasted.size() < 2 * OvTextEditingController::writeStep + 1000)
        pasted += QStringLiteral("夜色沉沉，江面上只剩一盏孤灯，随波起伏。𠮷");
    const QString start = QStringLiteral("　　开头。");
    TabFixture f(start);
    OvTextEditingController *controller = f.tab->textController();
    f.caretInBody();
    QGuiApplication::clipboard()->setText(pasted);
    int turns = 0;
    QTimer turn;
    connect(&turn, &QTimer::timeout, &turn, [&] { ++turns; });
    turn.start(0);
    QTest::keyClick(f.body(), Qt::Key_V, Qt::ControlModifier);
    QVERIFY(controller->isWriting());
    QVERIFY(controller->text().size() < start.size() + pasted.size());
    QTRY_VERIFY(!controller->isWriting());
    turn.stop();
    // The loop ran between the steps.
    QVERIFY2(turns >= 2, qPrintable(QString::number(turns)));
    const QString expected = start + pasted;
    QCOMPARE(controller->text(), expected);
    QCOMPARE(controller->value().start(), int(expected.size()));
    QCOMPARE(f.tab->undoUtils().historyCount(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(f.storedText(), expected, TabFixture::slowWait);
    f.tab->undo();
    QCOMPARE(controller->text(), start);
    QTRY_COMPARE_WITH_TIMEOUT(f.storedText(), start, TabFixture::slowWait);
    // The step keeps the pasted text as the field took it, and brings it back whole.
    f.tab->redo();
    QCOMPARE(controller->text(), expected);
    QTRY_COMPARE_WITH_TIMEOUT(f.storedText(), expected, TabFixture::slowWait);
    f.tab->undo();
    QCOMPARE(controller->text(), start);

    // A key right after the paste lands after all of it.
    f.caretInBody();
    QTest::keyClick(f.body(), Qt::Key_V, Qt::ControlModifier);
    QVERIFY(controller->isWriting());
    QTest::keyClicks(f.body(), QStringLiteral("x"));
    QVERIFY(!controller->isWriting());
    QCOMPARE(controller->text(), expected + QStringLiteral("x"));
    QCOMPARE(f.tab->undoUtils().historyCount(), 2);

    // A text the program writes meanwhile replaces the whole paste, and no step of it follows.
    f.caretInBody(int(start.size()));
    QTest::keyClick(f.body(), Qt::Key_V, Qt::ControlModifier);
    QVERIFY(controller->isWriting());
    f.tab->setText(OvTextValue{QStringLiteral("　　另写的。")});
    QVERIFY(!controller->isWriting());
    BookFixture::settle();
    QCOMPARE(controller->text(), QStringLiteral("　　另写的。"));
    QTRY_COMPARE_WITH_TIMEOUT(f.storedText(), QStringLiteral("　　另写的。"), TabFixture::slowWait);
}

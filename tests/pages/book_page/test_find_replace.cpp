/*
 * Checks that find and replace in a tab agree with the texts, the undo history and the database. A
 * word is counted over the title and then the body, and one index runs over both; replacing takes
 * the match at that index, the whole article or the whole book. Counts and saves finish after the
 * call that starts them, so the cases poll or wait before relying on them. Toasts and questions
 * are read back from the user interface's log.
 */
#include "test_find_replace.h"

#include <QSignalSpy>
#include <QTest>

#include "core/database/volume/volume.h"
#include "pages/book_page/find_bar_logic.h"
#include "tab_fixture.h"

namespace {

// Finds word and waits until the count has been taken.
void findAndSettle(TagLogic *tab, const QString &word, int count)
{
    // The count comes later through the event loop, so both values are polled: the first match
    // becomes current, or -1 when there is none. A failed comparison returns from this helper
    // alone, and the calling case runs on.
    tab->find(word);
    QTRY_COMPARE(tab->findCount().value(), count);
    QTRY_COMPARE(tab->findIndex().value(), count > 0 ? 0 : -1);
}

// Walks the log from its newest entry, passing over entries of other kinds; without a toast the
// result is a null string.
QString lastToast(const TabFixture &f)
{
    for (auto it = f.book.ui.log().crbegin(); it != f.book.ui.log().crend(); ++it) {
        if (it->startsWith(QStringLiteral("toast:")))
            return it->mid(6);
    }
    return QString();
}

} // namespace

void TestFindReplace::findNumbersTitleThenBodyAndWraps()
{
    TabFixture f(QStringLiteral("abab ab"), QStringLiteral("ab"));
    findAndSettle(f.tab, QStringLiteral("ab"), 4);
    QCOMPARE(f.tab->findCounterText(), QStringLiteral("1/4"));
    QCOMPARE(f.tab->titleFindCount(), 1);
    QCOMPARE(f.tab->titleController()->findIndex(), 0);
    // Each controller numbers its own matches from 0 and holds -1 while the current match lies in
    // the other field, so overall index 1 is the body's 0.
    QCOMPARE(f.tab->textController()->findIndex(), -1);
    f.tab->findNext();
    QCOMPARE(f.tab->textController()->findIndex(), 0);
    QCOMPARE(f.tab->titleController()->findIndex(), -1);
    f.tab->findNext();
    f.tab->findNext();
    QCOMPARE(f.tab->findCounterText(), QStringLiteral("4/4"));
    f.tab->findNext();
    QCOMPARE(f.tab->findIndex().value(), 0);
    f.tab->findPrev();
    QCOMPARE(f.tab->findIndex().value(), 3);
    // With no current match, a step back goes to the first match, not to the last as it does from
    // index 0.
    f.tab->setFindIndex(-1);
    f.tab->findPrev();
    QCOMPARE(f.tab->findIndex().value(), 0);

    // No overlap, exact case, and the empty word clears everything.
    f.tab->setTitleAndText(OvTextValue{QStringLiteral("题")}, OvTextValue{QStringLiteral("aaaa")});
    // In aaaa the matches stand at 0 and 2; counting overlaps would give 3.
    findAndSettle(f.tab, QStringLiteral("aa"), 2);
    findAndSettle(f.tab, QStringLiteral("A"), 0);
    findAndSettle(f.tab, QStringLiteral("a"), 4);
    f.tab->find(QString());
    QTRY_COMPARE(f.tab->findCounterText(), QStringLiteral("0/0"));
    // Typing changes the count, not the current match.
    findAndSettle(f.tab, QStringLiteral("a"), 4);
    f.tab->findNext();
    f.caretInBody();
    QTest::keyClicks(f.body(), QStringLiteral("a"));
    QTRY_COMPARE(f.tab->findCount().value(), 5);
    QCOMPARE(f.tab->findIndex().value(), 1);
}

void TestFindReplace::titleMatchesNeedNoTitleField()
{
    // The layout may hide the title: its matches still come from its text.
    BookFixture book;
    Article chapter = book.small.chapters.first();
    chapter.name = QStringLiteral("雪夜");
    chapter.text = QStringLiteral("雪落。");
    auto *tab = new TagLogic(chapter, book.logic);
    findAndSettle(tab, QStringLiteral("雪"), 2);
    // Match 0 is in the title, so the replacement goes there; the body's 雪 is then the only one
    // left.
    QVERIFY(tab->replaceSingle(QStringLiteral("雪"), QStringLiteral("雨")));
    QCOMPARE(tab->titleController()->text(), QStringLiteral("雨夜"));
    QCOMPARE(tab->findCounterText(), QStringLiteral("1/1"));
    // No fixture holds this tab, so the test deletes it, then waits for pending saves while the
    // book is still there.
    delete tab;
    await(ArticleHelper::flushPendingSaves());
}

void TestFindReplace::replaceSingleAdvancesThroughTheMatches()
{
    TabFixture f(QStringLiteral("猫和猫和猫"), QStringLiteral("章"));
    findAndSettle(f.tab, QStringLiteral("猫"), 3);
    f.tab->findNext();
    QVERIFY(f.tab->replaceSingle(QStringLiteral("猫"), QStringLiteral("狗")));
    QCOMPARE(f.tab->textController()->text(), QStringLiteral("猫和狗和猫"));
    // The replacement is selected and the match after it is current.
    QCOMPARE(f.tab->textController()->value().start(), 2);
    QCOMPARE(f.tab->textController()->value().end(), 3);
    // Matches remain at 0 and 4; the one at 4 follows the replaced text, hence the second of two.
    QCOMPARE(f.tab->findCounterText(), QStringLiteral("2/2"));
    // The last match replaced: the first one becomes current.
    QVERIFY(f.tab->replaceSingle(QStringLiteral("猫"), QStringLiteral("狗")));
    QCOMPARE(f.tab->textController()->text(), QStringLiteral("猫和狗和狗"));
    QCOMPARE(f.tab->findCounterText(), QStringLiteral("1/1"));
    QVERIFY(f.tab->replaceSingle(QStringLiteral("猫"), QStringLiteral("狗")));
    QCOMPARE(f.tab->findCounterText(), QStringLiteral("0/0"));
    // With nothing left the call returns false and adds no step, so the history stays at the three
    // replacements.
    QVERIFY(!f.tab->replaceSingle(QStringLiteral("猫"), QStringLiteral("狗")));
    QCOMPARE(lastToast(f), TagLogic::nothingToReplace);
    QCOMPARE(f.tab->undoUtils().historyCount(), 3);
    f.tab->undo();
    f.tab->undo();
    QCOMPARE(f.tab->textController()->text(), QStringLiteral("猫和狗和猫"));
    QTRY_COMPARE_WITH_TIMEOUT(f.storedText(), QStringLiteral("猫和狗和猫"), TabFixture::slowWait);

    // A replacement that holds the find word: repeated presses advance past what was inserted.
    f.tab->setText(OvTextValue{QStringLiteral("a-a")});
    findAndSettle(f.tab, QStringLiteral("a"), 2);
    QVERIFY(f.tab->replaceSingle(QStringLiteral("a"), QStringLiteral("aa")));
    QCOMPARE(f.tab->textController()->text(), QStringLiteral("aa-a"));
    // The text aa-a holds matches at 0, 1 and 3. The search goes on from 2, where the inserted
    // text ends, so the one at 3 is current; otherwise the inserted letters would be replaced
    // again.
    QCOMPARE(f.tab->findCounterText(), QStringLiteral("3/3"));
    QVERIFY(f.tab->replaceSingle(QStringLiteral("a"), QStringLiteral("aa")));
    QCOMPARE(f.tab->textController()->text(), QStringLiteral("aa-aa"));
    // The insertion now ends the text at 5, so the search wraps to the first of the matches at 0,
    // 1, 3 and 4.
    QCOMPARE(f.tab->findCounterText(), QStringLiteral("1/4"));
}

void TestFindReplace::replaceSingleUsesTheTextAsItIsNow()
{
    TabFixture f(QStringLiteral("ab猫"));
    findAndSettle(f.tab, QStringLiteral("猫"), 1);
    // The writer deletes before the match and presses 替换 before the marks are drawn again.
    f.caretInBody();
    // Deleting ab moves 猫 from 2 to 0, so a position remembered from the last count would point
    // past the end of the text.
    f.tab->textController()->setSelection(0, 2);
    QTest::keyClick(f.body(), Qt::Key_Backspace);
    QVERIFY(f.tab->replaceSingle(QStringLiteral("猫"), QStringLiteral("狗")));
    QCOMPARE(f.tab->textController()->text(), QStringLiteral("狗"));
    // A composition open at that moment is committed first and searched too.
    f.tab->setText(OvTextValue{QStringLiteral("狗"), 1, 1});
    f.caretInBody();
    TabFixture::preedit(f.body(), QStringLiteral("猫"));
    // The earlier replacement left no match, so the index is set by hand; once committed, the body
    // reads 狗猫 and match 0 is the composed character.
    f.tab->findIndex().set(0);
    QVERIFY(f.tab->replaceSingle(QStringLiteral("猫"), QStringLiteral("鱼")));
    QCOMPARE(f.tab->textController()->text(), QStringLiteral("狗鱼"));
    QTRY_COMPARE_WITH_TIMEOUT(f.storedText(), QStringLiteral("狗鱼"), TabFixture::slowWait);
}

void TestFindReplace::replaceArticleIsOneStep()
{
    TabFixture f(QStringLiteral("猫猫，猫。"), QStringLiteral("猫的故事"));
    findAndSettle(f.tab, QStringLiteral("猫"), 4);
    QVERIFY(f.tab->replaceArticle(QStringLiteral("猫"), QStringLiteral("狗")));
    QCOMPARE(f.tab->titleController()->text(), QStringLiteral("狗的故事"));
    QCOMPARE(f.tab->textController()->text(), QStringLiteral("狗狗，狗。"));
    QCOMPARE(lastToast(f), TagLogic::replaceDone);
    QCOMPARE(f.tab->undoUtils().historyCount(), 1);
    QTRY_COMPARE(f.tab->findCounterText(), QStringLiteral("0/0"));
    QTRY_COMPARE_WITH_TIMEOUT(f.storedName(), QStringLiteral("狗的故事"), TabFixture::slowWait);
    QTRY_COMPARE_WITH_TIMEOUT(f.storedText(), QStringLiteral("狗狗，狗。"), TabFixture::slowWait);
    f.tab->undo();
    QCOMPARE(f.tab->titleController()->text(), QStringLiteral("猫的故事"));
    QCOMPARE(f.tab->textController()->text(), QStringLiteral("猫猫，猫。"));
    QTRY_COMPARE_WITH_TIMEOUT(f.storedName(), QStringLiteral("猫的故事"), TabFixture::slowWait);
    QTRY_COMPARE_WITH_TIMEOUT(f.storedText(), QStringLiteral("猫猫，猫。"), TabFixture::slowWait);
    // Find is literal text.
    f.tab->setText(OvTextValue{QStringLiteral("a.c abc (x)")});
    // Read as a pattern, a.c would also match abc, and (x) would match only the x and leave its
    // brackets.
    QVERIFY(f.tab->replaceArticle(QStringLiteral("a.c"), QStringLiteral("A")));
    QVERIFY(f.tab->replaceArticle(QStringLiteral("(x)"), QStringLiteral("y")));
    QCOMPARE(f.tab->textController()->text(), QStringLiteral("A abc y"));
}

void TestFindReplace::replaceChecksTheTexts_data()
{
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("replace");
    QTest::addColumn<QString>("toast");
    QTest::newRow("empty replace") << "猫"
                                   << "" << TagLogic::emptyFindOrReplace;
    QTest::newRow("empty find") << ""
                                << "狗" << TagLogic::emptyFindOrReplace;
    QTest::newRow("same texts") << "猫"
                                << "猫" << TagLogic::sameFindAndReplace;
    QTest::newRow("no match") << "鱼"
                              << "狗" << TagLogic::nothingToReplace;
}

void TestFindReplace::replaceChecksTheTexts()
{
    QFETCH(QString, find);
    QFETCH(QString, replace);
    QFETCH(QString, toast);
    TabFixture f(QStringLiteral("猫"));
    // An empty word has no match to settle on, so that row searches 猫 instead; replacing must then
    // refuse because of its arguments, not for want of a match.
    findAndSettle(f.tab, find.isEmpty() ? QStringLiteral("猫") : find, find == QStringLiteral("鱼") ? 0 : 1);
    QVERIFY(!f.tab->replaceSingle(find, replace));
    QCOMPARE(lastToast(f), toast);
    QVERIFY(!f.tab->replaceArticle(find, replace));
    QCOMPARE(lastToast(f), toast);
    QCOMPARE(f.tab->undoUtils().historyCount(), 0);
    // The whole-book replacement covers other articles too, so the row whose word is merely
    // missing from this tab is left out.
    if (toast != TagLogic::nothingToReplace) {
        // A yes is ready, yet the call must return false without asking: the texts are checked
        // before the confirmation.
        f.book.ui.bridge().confirmAnswers = {true};
        QVERIFY(!await(f.tab->replaceWithBook(find, replace)));
        QCOMPARE(lastToast(f), toast);
        QVERIFY(!f.book.ui.log().last().startsWith(QStringLiteral("confirm:")));
    }
    QCOMPARE(f.tab->textController()->text(), QStringLiteral("猫"));
}

void TestFindReplace::newTabFindsWhatTheBarShows()
{
    TabFixture f(QStringLiteral("猫"));
    FindBarLogic *bar = f.book.logic->findBarLogic();
    // Set before the second tab opens; nothing here calls find on that tab, so its count has to
    // come from the bar's word.
    bar->findText().set(QStringLiteral("猫"));
    bar->show();
    Article other = f.book.small.chapters.at(1);
    other.text = QStringLiteral("猫猫猫");
    f.book.logic->openTabPage(other, false);
    TagLogic *second = f.book.logic->curTagLogic().value();
    QVERIFY(second != f.tab);
    QTRY_COMPARE(second->findCounterText(), QStringLiteral("1/3"));
    bar->hide();
    QCOMPARE(bar->findText().value(), QString());
}

void TestFindReplace::wholeBookReplaceStoresEveryArticle()
{
    TabFixture f(QStringLiteral("猫在这里"));
    const SmallBook &small = f.book.small;
    const Article note = small.notes.first();
    const Article other = small.chapters.at(3);
    await(ArticleHelper::updateText(note.id, QStringLiteral("笔记里的猫")));
    Article renamed = other;
    renamed.name = QStringLiteral("猫章");
    await(ArticleHelper::update(renamed, false));
    // Written after the rename, because renamed is a copy made earlier and still carries the old
    // text.
    await(ArticleHelper::updateText(other.id, QStringLiteral("一只猫，两只猫")));
    BookFixture::settle();

    // Declined: nothing changes.
    f.book.ui.bridge().confirmAnswers = {false};
    QVERIFY(!await(f.tab->replaceWithBook(QStringLiteral("猫"), QStringLiteral("狗"))));
    QCOMPARE(BookFixture::stored<Article>(note.id)->text, QStringLiteral("笔记里的猫"));
    QCOMPARE(
        f.book.ui.log().last(), QStringLiteral("confirm:替换全书|") + BookLogic::replaceBookMessage(small.book.name));
    QVERIFY(BookLogic::replaceBookMessage(QStringLiteral("书"))
                .endsWith(QStringLiteral(
                    "文字？ \n注意： \n1.此操作不会替换书名和分卷名，请手动修改; \n2.此操作不可逆，请谨慎操作!")));

    // Typed just before: stored first, replaced too; no typing while the replacement runs.
    f.caretInBody();
    // The character lands at the end and gives 猫在这里猫, which must be stored as 狗在这里狗.
    TabFixture::type(f.body(), QStringLiteral("猫"));
    QList<bool> readOnlyWhileRunning;
    // Samples the body at each change of the flag: read-only when it turns on, editable again when
    // it turns off.
    QObject::connect(&f.book.logic->isReplacingBook(), &ObservableBase::changed, &f.window,
        [&] { readOnlyWhileRunning << f.body()->isReadOnly(); });
    QSignalSpy closes(f.book.logic.data(), &BookLogic::closeRequested);
    f.book.ui.bridge().confirmAnswers = {true};
    QVERIFY(await(f.tab->replaceWithBook(QStringLiteral("猫"), QStringLiteral("狗"))));
    QCOMPARE(readOnlyWhileRunning, (QList<bool>{true, false}));
    QCOMPARE(closes.count(), 1);
    QCOMPARE(lastToast(f), BookLogic::replaceBookDone);
    BookFixture::settle();

    QCOMPARE(f.storedText(), QStringLiteral("狗在这里狗"));
    QCOMPARE(BookFixture::stored<Article>(note.id)->text, QStringLiteral("笔记里的狗"));
    QCOMPARE(BookFixture::stored<Article>(other.id)->text, QStringLiteral("一只狗，两只狗"));
    QCOMPARE(BookFixture::stored<Article>(other.id)->name, QStringLiteral("狗章"));
    QCOMPARE(BookFixture::stored<Book>(small.book.id)->name, small.book.name);
    // The open tab shows what is stored, and no undo step brings the old text back.
    QCOMPARE(f.tab->textController()->text(), QStringLiteral("狗在这里狗"));
    QVERIFY(!f.tab->undoUtils().canUndo());
}

/*
 * Tests the logic behind an open book: which tabs are open and selected, what is stored so they
 * can be reopened, how the catalogue trees follow changes, and how the find keys act. Each test
 * gets a new BookFixture with a started BookLogic and a small book of five chapters and two notes.
 * A typical test calls the logic or changes the database, lets settle() run the resulting steps to
 * their end, and then compares the tabs in memory with the two stored keys. Checking before
 * settle() could see a state that is only half stored.
 */
#include "test_book_logic.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>

#include "core/database/history/history.h"
#include "core/database/stat/stat.h"
#include "core/event/event_bus_utils.h"
#include "core/helper/volume_helper.h"
#include "core/logic/logic_registry.h"
#include "core/setting/sp_utils.h"
#include "pages/book_fixture.h"
#include "pages/book_page/find_bar_logic.h"
#include "pages/book_page/tab_controller.h"
#include "pages/catalog_view/catalog_logic.h"
#include "pages/catalog_view/group_list_logic.h"
#include "widgets/ov_text_field/ov_text_editing_controller.h"

namespace {

// Default for a key that was never written. It keeps "nothing stored" apart from an empty string
// that was stored on purpose.
const QString unset = QStringLiteral("<unset>");

// Reads the comma-separated tab ids from the settings store, not from the logic, so the tests see
// what a later opening of the book would find.
QString storedIds(const QString &bookId)
{
    return SpUtils::getString(BookLogic::tabIdsKey(bookId), unset);
}

QString storedCurId(const QString &bookId)
{
    return SpUtils::getString(BookLogic::tabCurIdKey(bookId), unset);
}

// Every article of the small book that can be a tab, in a fixed order: five chapters, then two notes.
QList<Article> articlesOf(const SmallBook &small)
{
    return small.chapters + small.notes;
}

} // namespace

// Defined here, where BookFixture is a complete type, as deleting it through the unique_ptr
// requires.
TestBookLogic::TestBookLogic() = default;
TestBookLogic::~TestBookLogic() = default;

void TestBookLogic::init()
{
    m_f = std::make_unique<BookFixture>();
}

void TestBookLogic::cleanup()
{
    // Destroying the fixture releases the logic and aborts the run when something still keeps it
    // alive, so each test also checks for such a leak.
    m_f.reset();
}

// Fills the bar to its limit of ten tabs, reselects an open one, and then opens one more. The
// first tab by position has to go, and both stored keys have to follow.
void TestBookLogic::eleventhTabClosesTheFirst()
{
    QList<Article> articles = articlesOf(m_f->small);
    // The small book gives seven articles, so four chapters, 加0 to 加3, are added to reach eleven.
    for (int i = 0; articles.size() < 11; ++i)
        articles << m_f->addChapter(QStringLiteral("加%1").arg(i));
    QStringList ids;
    for (const Article &a : articles)
        ids << a.id;

    // With false the tabs already open stay; true would close them first.
    for (int i = 0; i < 10; ++i)
        m_f->logic->openTabPage(articles.at(i), false);
    BookFixture::settle();
    QCOMPARE(m_f->tabIds(), ids.mid(0, 10));
    QCOMPARE(m_f->currentId(), ids.at(9));
    QCOMPARE(storedIds(m_f->small.book.id), ids.mid(0, 10).join(QLatin1Char(',')));
    QCOMPARE(storedCurId(m_f->small.book.id), ids.at(9));

    // Opening an open chapter only moves the selection.
    m_f->logic->openTabPage(articles.at(3), false);
    BookFixture::settle();
    QCOMPARE(m_f->logic->tagLogics().size(), 10);
    QCOMPARE(m_f->currentId(), ids.at(3));
    // The tab bar's controller keeps an index of its own, which has to follow the selected tab.
    QCOMPARE(m_f->logic->tagPageTabController()->index(), 3);
    QCOMPARE(storedCurId(m_f->small.book.id), ids.at(3));

    // Taken before the tab is dropped; it turns null when the object is really deleted.
    QPointer<TagLogic> first = m_f->logic->tagLogics().at(0);
    m_f->logic->openTabPage(articles.at(10), false);
    BookFixture::settle();
    // Positions 1 to 10 remain of 0 to 10. The new tab is the last of ten, hence index 9 below.
    QCOMPARE(m_f->tabIds(), ids.mid(1, 10));
    QCOMPARE(m_f->currentId(), ids.at(10));
    QCOMPARE(m_f->logic->tagPageTabController()->index(), 9);
    QCOMPARE(storedIds(m_f->small.book.id), ids.mid(1, 10).join(QLatin1Char(',')));
    QCOMPARE(storedCurId(m_f->small.book.id), ids.at(10));
    // The dropped tab is freed.
    QTRY_VERIFY(first.isNull());
}

void TestBookLogic::closeKeepsOrMovesSelection_data()
{
    QTest::addColumn<int>("open");
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("closed");
    QTest::addColumn<int>("expectedSelected"); // index among the original tabs; -1 for none

    // With tabs 0, 1, 2 and 0 selected, closing 0 leaves no left neighbour, so 1 is selected.
    QTest::newRow("selected first selects the new first") << 3 << 0 << 0 << 1;
    // With tabs 0 to 3 and 2 selected, closing 2 moves the selection to 1, not to 3.
    QTest::newRow("selected middle selects its left neighbour") << 4 << 2 << 2 << 1;
    QTest::newRow("right of the selected keeps it") << 4 << 1 << 3 << 1;
    QTest::newRow("left of the selected keeps it") << 4 << 2 << 0 << 2;
    QTest::newRow("only tab leaves none") << 1 << 0 << 0 << -1;
    // -1 stands for an article that has no tab.
    QTest::newRow("a tab not open changes nothing") << 2 << 1 << -1 << 1;
}

void TestBookLogic::closeKeepsOrMovesSelection()
{
    QFETCH(int, open);
    QFETCH(int, selected);
    QFETCH(int, closed);
    QFETCH(int, expectedSelected);

    const QList<Article> articles = articlesOf(m_f->small);
    for (int i = 0; i < open; ++i)
        m_f->logic->openTabPage(articles.at(i), false);
    // Opening a tab that is already open only selects it, which puts the selection where the row
    // wants it.
    m_f->logic->openTabPage(articles.at(selected), false);

    // For -1 the target is the second note, at position 6. At most four articles are opened from
    // the front, so it never has a tab.
    const Article target = closed >= 0 ? articles.at(closed) : articles.last();
    m_f->logic->closeTabPage(target);
    BookFixture::settle();

    QStringList remaining;
    for (int i = 0; i < open; ++i) {
        // With closed at -1 no position matches, so all opened articles stay in the expected list.
        if (i != closed)
            remaining << articles.at(i).id;
    }
    QCOMPARE(m_f->tabIds(), remaining);
    const QString expectedId = expectedSelected >= 0 ? articles.at(expectedSelected).id : QString();
    QCOMPARE(m_f->currentId(), expectedSelected >= 0 ? expectedId : QStringLiteral("<none>"));
    QCOMPARE(storedIds(m_f->small.book.id), remaining.join(QLatin1Char(',')));
    QCOMPARE(storedCurId(m_f->small.book.id), expectedId);
}

void TestBookLogic::closeAllStoresEmptyKeys()
{
    const QList<Article> articles = articlesOf(m_f->small);
    for (int i = 0; i < 3; ++i)
        m_f->logic->openTabPage(articles.at(i), false);
    m_f->logic->closeAllTabPage();
    BookFixture::settle();
    QVERIFY(m_f->logic->tagLogics().isEmpty());
    QCOMPARE(m_f->logic->curTagLogic().value(), nullptr);
    // Both keys must be written as empty, not left alone: otherwise the next opening would bring
    // the closed tabs back. A key never written would read as "<unset>" and fail here.
    QCOMPARE(storedIds(m_f->small.book.id), QString());
    QCOMPARE(storedCurId(m_f->small.book.id), QString());

    // Clear opens the article as the only tab.
    m_f->logic->openTabPage(articles.at(0), false);
    m_f->logic->openTabPage(articles.at(1), false);
    m_f->logic->openTabPage(articles.at(2), true);
    QCOMPARE(m_f->tabIds(), QStringList{articles.at(2).id});
    QCOMPARE(m_f->currentId(), articles.at(2).id);
}

void TestBookLogic::moveKeepsSelectedTab_data()
{
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QList<int>>("order");

    // The target is a gap in the order before the move: taking 0 out of 0, 1, 2, 3 and putting it
    // before 3 gives 1, 2, 0, 3, so it lands at index 2.
    QTest::newRow("first to position 3 lands at 2") << 1 << 0 << 3 << QList<int>{1, 2, 0, 3};
    QTest::newRow("last to the front") << 0 << 3 << 0 << QList<int>{3, 0, 1, 2};
    // 4 is the gap behind the last tab, which makes it a valid target although no tab has that
    // index.
    QTest::newRow("selected one moved") << 2 << 2 << 4 << QList<int>{0, 1, 3, 2};
    QTest::newRow("onto its own place") << 3 << 1 << 1 << QList<int>{0, 1, 2, 3};
}

void TestBookLogic::moveKeepsSelectedTab()
{
    QFETCH(int, selected);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QList<int>, order);

    const QList<Article> articles = articlesOf(m_f->small);
    for (int i = 0; i < 4; ++i)
        m_f->logic->openTabPage(articles.at(i), false);
    // The selection is set before the move, since the loop leaves the last opened tab selected.
    m_f->logic->openTabPage(articles.at(selected), false);
    m_f->logic->sortTagViews(from, to);
    BookFixture::settle();

    QStringList expected;
    for (int i : order)
        expected << articles.at(i).id;
    QCOMPARE(m_f->tabIds(), expected);
    QCOMPARE(m_f->currentId(), articles.at(selected).id);
    // The selected article stays the same while its index changes: with 1 selected and the order
    // 1, 2, 0, 3 the index becomes 0.
    QCOMPARE(m_f->logic->tagPageTabController()->index(), int(order.indexOf(selected)));
    QCOMPARE(storedIds(m_f->small.book.id), expected.join(QLatin1Char(',')));
}

void TestBookLogic::recoverReopensOnlyLiveTabsOfThisBook_data()
{
    // Pieces: c<i> a chapter of the small book, n<i> a note, x a missing id, f a chapter of another book,
    // d a deleted chapter of this book, e an empty piece; cur is a piece or "" .
    QTest::addColumn<QStringList>("pieces");
    QTest::addColumn<QString>("cur");
    QTest::addColumn<QStringList>("reopened");
    QTest::addColumn<QString>("selected");

    QTest::newRow("all present, stored current")
        << QStringList{"c0", "c1", "n0"} << "c1" << QStringList{"c0", "c1", "n0"} << "c1";
    QTest::newRow("empty pieces are skipped")
        << QStringList{"e", "c0", "e", "e", "c2", "e"} << "c2" << QStringList{"c0", "c2"} << "c2";
    QTest::newRow("missing, foreign and deleted are skipped")
        << QStringList{"x", "c1", "f", "d", "c3"} << "c3" << QStringList{"c1", "c3"} << "c3";
    // The stored current tab is a chapter of another book and is not reopened, so the first
    // reopened tab is taken.
    QTest::newRow("current not reopened selects the first")
        << QStringList{"c2", "c4"} << "f" << QStringList{"c2", "c4"} << "c2";
    QTest::newRow("duplicates open once")
        << QStringList{"c0", "c1", "c0", "c1"} << "c1" << QStringList{"c0", "c1"} << "c1";
    QTest::newRow("nothing reopenable") << QStringList{"x", "f", "e"} << "x" << QStringList{} << "";
}

// Turns the short pieces into real ids, writes them under the book's two keys as an earlier
// session would have left them, and lets the logic recover from them.
void TestBookLogic::recoverReopensOnlyLiveTabsOfThisBook()
{
    QFETCH(QStringList, pieces);
    QFETCH(QString, cur);
    QFETCH(QStringList, reopened);
    QFETCH(QString, selected);

    // The other book is in the same database, so its chapter is found by id and has to be refused
    // for the book it belongs to.
    const SmallBook other = m_f->db->buildSmallBook(QStringLiteral("别的书"));
    Article gone = m_f->addChapter(QStringLiteral("删掉的"));
    // The row stays in the table and carries only the deletion mark, so finding a row is not
    // enough for a tab to be reopened.
    gone.sync = SyncMark::del;
    await(AppDb::articleDao().update(gone));

    auto idOf = [&](const QString &piece) -> QString {
        if (piece == QLatin1String("e"))
            return QString();
        if (piece == QLatin1String("x"))
            return QStringLiteral("0123456789abcdef0123456789abcdef");
        if (piece == QLatin1String("f"))
            return other.chapters[0].id;
        if (piece == QLatin1String("d"))
            return gone.id;
        // The digit after the letter is an index: "c2" is the third chapter and "n0" the first
        // note.
        const int i = piece.mid(1).toInt();
        return piece.startsWith(QLatin1Char('c')) ? m_f->small.chapters[i].id : m_f->small.notes[i].id;
    };
    QStringList stored;
    // An "e" adds an empty string, so the joined text gets leading, doubled or trailing commas as
    // a damaged list would.
    for (const QString &piece : pieces)
        stored << idOf(piece);
    const QString bookId = m_f->small.book.id;
    // Both keys have to be stored before the recovery reads them, hence the waits.
    await(SpUtils::putString(BookLogic::tabIdsKey(bookId), stored.join(QLatin1Char(','))));
    await(SpUtils::putString(BookLogic::tabCurIdKey(bookId), idOf(cur)));

    await(m_f->logic->recoverLastOpenStatus());
    BookFixture::settle();

    QStringList expected;
    for (const QString &piece : reopened)
        expected << idOf(piece);
    QCOMPARE(m_f->tabIds(), expected);
    QCOMPARE(m_f->currentId(), selected.isEmpty() ? QStringLiteral("<none>") : idOf(selected));
    // The stored keys are compared only when at least one tab came back.
    if (!expected.isEmpty()) {
        // The next record drops what could not be reopened.
        QCOMPARE(storedIds(bookId), expected.join(QLatin1Char(',')));
        QCOMPARE(storedCurId(bookId), idOf(selected));
    }
}

void TestBookLogic::recoverWithNothingStoredWritesNothing()
{
    const QString bookId = m_f->small.book.id;
    await(m_f->logic->recoverLastOpenStatus());
    BookFixture::settle();
    QVERIFY(m_f->logic->tagLogics().isEmpty());
    // Recovering from nothing must not write empty keys: both still have to read as never written.
    QCOMPARE(storedIds(bookId), unset);
    QCOMPARE(storedCurId(bookId), unset);

    // A damaged list far past the limit reopens no more than the bar holds.
    QStringList ids;
    // Fourteen ids are more than the bar holds. Here the first maxTabs are kept, whereas opening
    // one tab too many by hand drops the first.
    for (int i = 0; i < 14; ++i)
        ids << m_f->addChapter(QStringLiteral("多%1").arg(i)).id;
    await(SpUtils::putString(BookLogic::tabIdsKey(bookId), ids.join(QLatin1Char(','))));
    // The third id lies within the part that is kept, so the stored selection can still be
    // honoured.
    await(SpUtils::putString(BookLogic::tabCurIdKey(bookId), ids.at(2)));
    await(m_f->logic->recoverLastOpenStatus());
    BookFixture::settle();
    QCOMPARE(m_f->tabIds(), ids.mid(0, BookLogic::maxTabs));
    QCOMPARE(m_f->currentId(), ids.at(2));
}

// Opens four tabs, changes the database behind the logic's back as a sync does, and fires the
// success event. Two tabs have lost their rows and must close with a message, one must take over
// newer content, and one must stay untouched.
void TestBookLogic::syncClosesGoneTabsAndTakesOverNewerOnes()
{
    const SmallBook &small = m_f->small;
    const Article kept = small.chapters[0];
    const Article goneA = small.chapters[1];
    const Article goneB = small.notes[0];
    const Article newer = small.chapters[2];
    for (const Article &a : {kept, goneA, goneB, newer})
        m_f->logic->openTabPage(a, false);
    // Opened last and so selected. It is the tab that survives unchanged, which lets the test see
    // that closing others leaves the selection alone.
    m_f->logic->openTabPage(kept, false);
    QPointer<TagLogic> newerTab = m_f->logic->tabOf(newer.id);
    // The writer typed in that tab before the sync: an undo step exists.
    OvTextEditingController *body = newerTab->textController();
    // Text set with the User origin counts as typing and makes undo steps. The second call puts
    // the old text back, so the content is unchanged while something can be undone.
    body->setText(newer.text + QStringLiteral("又一句"), OvTextEditingController::Origin::User);
    body->setText(newer.text, OvTextEditingController::Origin::User);
    QVERIFY(newerTab->undoUtils().canUndo());
    // The writer's saves are stored before the sync.
    await(ArticleHelper::flushPendingSaves());
    // The spies are attached after the typing, so they count only what the sync causes.
    QSignalSpy titleEdits(newerTab->titleController(), &OvTextEditingController::edited);
    QSignalSpy bodyEdits(body, &OvTextEditingController::edited);
    QSignalSpy resets(newerTab.data(), &TagLogic::historyReset);

    // What a sync leaves behind: two rows removed, one row replaced by the server's newer version.
    await(AppDb::articleDao().remove(goneA));
    await(AppDb::articleDao().remove(goneB));
    Article server = newer;
    server.name = QStringLiteral("服务器的标题");
    server.text = QStringLiteral("　　服务器的正文。");
    // Five seconds later than the row the tab holds, which makes the stored version the newer one.
    server.updateTime = newer.updateTime + 5000;
    server.sync = SyncMark::none;
    await(AppDb::articleDao().update(server));
    // Both counts are taken after the typed saves are flushed, so a difference later comes from
    // the sync.
    const int historyBefore = int(BookFixture::allRows<History>().size());
    const int statsBefore = int(BookFixture::allRows<Stat>().size());
    // The typing may have raised the flag and filled the log; both are cleared so that later
    // values belong to the sync.
    SyncUtils::isNeedSync().set(false);
    m_f->ui.bridge().log.clear();

    EventBusUtils::fire(EventSyncSuccess{});
    BookFixture::settle();
    // Were the takeover treated as an edit, its save could still be queued. Flushing and settling
    // again makes such a save visible to the checks below.
    await(ArticleHelper::flushPendingSaves());
    BookFixture::settle();

    QCOMPARE(m_f->tabIds(), (QStringList{kept.id, newer.id}));
    QCOMPARE(m_f->currentId(), kept.id);
    // Exactly one message for each lost tab, in the order of the tabs: the second chapter, then
    // the first note.
    QCOMPARE(m_f->ui.log(),
        (QStringList{
            QStringLiteral("message:未找到文章|文章\"第2章\"未找到"),
            QStringLiteral("message:未找到文章|文章\"大纲\"未找到"),
        }));

    QVERIFY(newerTab);
    QCOMPARE(newerTab->articleRow(), server);
    QCOMPARE(newerTab->titleController()->text(), server.name);
    QCOMPARE(body->text(), server.text);
    // The text has changed, yet no edit may be signalled, as an edit is what leads to saving and
    // statistics.
    QCOMPARE(titleEdits.size(), 0);
    QCOMPARE(bodyEdits.size(), 0);
    // The steps belonged to the replaced text; undoing one would put old content over the server's
    // version.
    QVERIFY(!newerTab->undoUtils().canUndo());
    QCOMPARE(resets.size(), 1);
    // Taking over is not an edit: nothing saved, no snapshot, no statistics, no mark, no flag.
    QCOMPARE(BookFixture::stored<Article>(newer.id), server);
    QCOMPARE(int(BookFixture::allRows<History>().size()), historyBefore);
    QCOMPARE(int(BookFixture::allRows<Stat>().size()), statsBefore);
    QCOMPARE(SyncUtils::isNeedSync().value(), false);

    // The kept tab was not newer and stays as it was.
    QCOMPARE(m_f->logic->tabOf(kept.id)->articleRow(), kept);

    // A second sync with nothing new changes nothing.
    m_f->ui.bridge().log.clear();
    EventBusUtils::fire(EventSyncSuccess{});
    BookFixture::settle();
    // Still one reset from the first sync: the tab's row is no longer older than the stored one,
    // so the content is not replaced again.
    QCOMPARE(resets.size(), 1);
    QVERIFY(m_f->ui.log().isEmpty());
}

// Adds a chapter, renames it, adds a note and adds a volume, and checks after each step how the
// trees, the expanded state and the catalogue's own tabs respond.
void TestBookLogic::changesOfThisBookReachTheTrees()
{
    const SmallBook &small = m_f->small;
    QCOMPARE(m_f->logic->catalogNodes().size(), 3); // two volumes and the loose chapter
    QCOMPARE(m_f->logic->relateNodes().size(), 2);
    QVERIFY(m_f->logic->fontFamilies().value().contains(QStringLiteral("宋体-简")));

    // Every catalogue reveals the new chapter: its collapsed volume opens and the list scrolls to it.
    FakeScrollPosition editorList(64, 0);
    GroupListLogic *editorCatalog = m_f->logic->editorCatalogLogic()->catalogListLogic();
    // Gives the catalogue's list a scroll position without a view. At 32 per row, a height of 64
    // shows two rows.
    editorCatalog->scrollController().attach(&editorList);
    // The last argument is true here, unlike the false in the fixture's addChapter(), so the
    // insertion is announced and the trees can react.
    const std::optional<Article> added = await(ArticleHelper::insert(
        ArticleType::chapter, QStringLiteral("新的一章"), small.book.id, small.volumes[1].id, true));
    BookFixture::settle();
    const std::optional<OvNode> node = m_f->logic->getNode(added->id);
    QVERIFY(node);
    QCOMPARE(node->article()->name, QStringLiteral("新的一章"));
    QVERIFY(m_f->logic->catalogNodes().at(1).isExpand);
    // Rows: 第一卷, 第二卷, 第3章, 第4章, 新的一章 (index 4) in a viewport of two rows.
    QCOMPARE(editorList.pixels(), 5 * 32.0 - 64);
    // The position is a local object and the logic lives on until cleanup(), so it has to be
    // detached before the function ends.
    editorCatalog->scrollController().detach(&editorList);

    // A saved title changes the node's row in place: the same holder, no new tree.
    const auto holder = node->data;
    await(ArticleHelper::updateTitle(added->id, QStringLiteral("改过的")));
    BookFixture::settle();
    // Comparing the holder itself, not just its value, shows that the node was updated in place:
    // views that observe this holder keep working.
    QCOMPARE(m_f->logic->getNode(added->id)->data, holder);
    QCOMPARE(holder->value(), OvNodeData(OvNode::simpleOf(*BookFixture::stored<Article>(added->id))));

    // Book row and relate list follow too.
    const std::optional<Article> note
        = await(ArticleHelper::insert(ArticleType::relate, QStringLiteral("新设定"), small.book.id, QString(), true));
    BookFixture::settle();
    QCOMPARE(m_f->logic->relateNodes().size(), 3);
    // Adding a note brings the catalogue's second tab to the front; adding a volume further down
    // brings back the first.
    QCOMPARE(m_f->logic->editorCatalogLogic()->tabController()->index(), 1);

    // The expanded state survives a rebuild; a new volume starts collapsed.
    const std::optional<Volume> volume = await(VolumeHelper::insert(QStringLiteral("第三卷"), small.book.id, true));
    BookFixture::settle();
    // Three volumes and the loose chapter. The new volume stands at index 2, before the loose
    // chapter.
    QCOMPARE(m_f->logic->catalogNodes().size(), 4);
    QVERIFY(m_f->logic->catalogNodes().at(1).isExpand);
    QVERIFY(!m_f->logic->catalogNodes().at(2).isExpand);
    QCOMPARE(m_f->logic->catalogNodes().at(2).id, volume->id);
    QCOMPARE(m_f->logic->editorCatalogLogic()->tabController()->index(), 0);
}

void TestBookLogic::eventsOfAnotherBookChangeNothing()
{
    const SmallBook other = m_f->db->buildSmallBook(QStringLiteral("别的书"));
    // Copies of the values, taken before the changes, so the comparison does not follow the live
    // lists.
    const QList<OvNode> before = m_f->logic->catalogNodes().value();
    const QList<OvNode> relatesBefore = m_f->logic->relateNodes().value();
    int catalogChanges = 0;
    QObject context;
    // The connection ends with context, which is destroyed before the counter it writes to, so no
    // later signal can reach a dead local.
    QObject::connect(&m_f->logic->catalogNodes(), &ObservableBase::changed, &context, [&] { ++catalogChanges; });

    // Each kind of change is made once in the other book: new chapter, note and volume, a move
    // between volumes, and a sort of chapters.
    await(
        ArticleHelper::insert(ArticleType::chapter, QStringLiteral("别处"), other.book.id, other.volumes[0].id, true));
    await(ArticleHelper::insert(ArticleType::relate, QStringLiteral("别处"), other.book.id, QString(), true));
    await(VolumeHelper::insert(QStringLiteral("别卷"), other.book.id, true));
    await(ArticleHelper::moveToVolume(other.chapters[0], other.volumes[1].id, false));
    await(ArticleHelper::sort({other.chapters[3], other.chapters[2]}));
    BookFixture::settle();
    // The counter catches a rebuild that produces an equal tree, which comparing the values alone
    // would miss.
    QCOMPARE(catalogChanges, 0);
    QCOMPARE(m_f->logic->catalogNodes().value(), before);
    QCOMPARE(m_f->logic->relateNodes().value(), relatesBefore);

    // A volume sort names no book and always rebuilds.
    await(VolumeHelper::sort({other.volumes[1], other.volumes[0]}));
    BookFixture::settle();
    // Exactly one change is expected for the sort, although the volumes belong to the other book.
    QCOMPARE(catalogChanges, 1);
}

void TestBookLogic::deletedChapterClosesItsTab()
{
    const SmallBook &small = m_f->small;
    m_f->logic->openTabPage(small.chapters[0], false);
    m_f->logic->openTabPage(small.notes[1], false);
    m_f->logic->openTabPage(small.chapters[4], false);
    // The note in the middle is removed while the last tab is selected, so the selected tab's
    // index shifts but its article must stay current.
    QVERIFY(await(ArticleHelper::remove(small.notes[1], true)));
    BookFixture::settle();
    QCOMPARE(m_f->tabIds(), (QStringList{small.chapters[0].id, small.chapters[4].id}));
    QCOMPARE(m_f->currentId(), small.chapters[4].id);
    QCOMPARE(m_f->logic->relateNodes().size(), 1);
    QVERIFY(!m_f->logic->getNode(small.notes[1].id));
    // Closing a deleted chapter's tab shows no message: only a sync reports lost chapters.
    QVERIFY(m_f->ui.log().isEmpty());
}

// Releasing the logic is not the same as closing the tabs: the objects go, but the stored keys
// have to stay for the next opening.
void TestBookLogic::releaseDropsTabsAndKeepsStoredKeys()
{
    const SmallBook &small = m_f->small;
    m_f->logic->openTabPage(small.chapters[0], false);
    m_f->logic->openTabPage(small.chapters[1], false);
    BookFixture::settle();
    // Weak pointers to a tab and to the catalogue's logic show whether the release also destroys
    // what the book's logic owns.
    QPointer<TagLogic> tab = m_f->logic->tagLogics().at(0);
    QPointer<CatalogLogic> catalog = m_f->logic->editorCatalogLogic();

    LogicRegistry::instance().remove<BookLogic>();
    BookFixture::settle();
    QVERIFY(m_f->logic.isNull());
    QVERIFY(tab.isNull());
    QVERIFY(catalog.isNull());
    // Unlike closeAllTabPage(), which empties both keys, the release leaves the two ids and the
    // current one in place.
    QCOMPARE(storedIds(small.book.id), small.chapters[0].id + QLatin1Char(',') + small.chapters[1].id);
    QCOMPARE(storedCurId(small.book.id), small.chapters[1].id);

    // Events after the release reach nothing.
    await(ArticleHelper::insert(ArticleType::chapter, QStringLiteral("迟到"), small.book.id, QString(), true));
    EventBusUtils::fire(EventSyncSuccess{});
    BookFixture::settle();

    // The next opening of the book restores the tabs.
    m_f->logic = LogicRegistry::instance().put(new BookLogic(small.book));
    await(m_f->logic->recoverLastOpenStatus());
    // The late chapter has no tab: recovery follows the stored ids, not the contents of the book.
    QCOMPARE(m_f->tabIds(), (QStringList{small.chapters[0].id, small.chapters[1].id}));
    QCOMPARE(m_f->currentId(), small.chapters[1].id);
}

void TestBookLogic::findKeysOpenAndCloseTheBar_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("withCommand");
    QTest::addColumn<bool>("visibleBefore");
    QTest::addColumn<bool>("visibleAfter");
    QTest::addColumn<bool>("replaceAfter");

    // Each row gives the key, whether the modifier is held, the bar's visibility before and after,
    // and whether the replace part is shown afterwards.
    QTest::newRow("command F opens without replace") << int(Qt::Key_F) << true << false << true << false;
    QTest::newRow("command R opens with replace") << int(Qt::Key_R) << true << false << true << true;
    QTest::newRow("F alone is typing") << int(Qt::Key_F) << false << false << false << false;
    QTest::newRow("escape hides the bar") << int(Qt::Key_Escape) << false << true << false << false;
    QTest::newRow("escape with the bar hidden") << int(Qt::Key_Escape) << false << false << false << false;
}

void TestBookLogic::findKeysOpenAndCloseTheBar()
{
    QFETCH(int, key);
    QFETCH(bool, withCommand);
    QFETCH(bool, visibleBefore);
    QFETCH(bool, visibleAfter);
    QFETCH(bool, replaceAfter);

    FindBarLogic *bar = m_f->logic->findBarLogic();
    if (visibleBefore) {
        bar->show();
        // Filled only to prove that hiding the bar empties the search text again.
        bar->findText().set(QStringLiteral("旧词"));
    }
    // On macOS Qt reports the Command key as ControlModifier, so the same value serves there.
    const Qt::KeyboardModifiers modifiers = withCommand ? Qt::ControlModifier : Qt::NoModifier;
    const QKeyEvent press(QEvent::KeyPress, key, modifiers);
    // The handler returns false also for keys it acts on, in every row of the table.
    QVERIFY(!m_f->logic->keyHandler(press));
    QCOMPARE(bar->isVisible().value(), visibleAfter);
    QCOMPARE(bar->isShowReplace().value(), replaceAfter);
    if (visibleBefore && !visibleAfter)
        QCOMPARE(bar->findText().value(), QString());

    // Releases and repeats do nothing.
    const bool shown = bar->isVisible().value();
    // With the bar open, letting go of Escape must not hide it.
    QVERIFY(!m_f->logic->keyHandler(QKeyEvent(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier)));
    // The last argument marks the press as an auto-repeat. After the Command F row, for example, a
    // repeated R that was obeyed would switch the replace part on.
    QVERIFY(!m_f->logic->keyHandler(QKeyEvent(QEvent::KeyPress, Qt::Key_R, Qt::ControlModifier, QString(), true)));
    QCOMPARE(bar->isVisible().value(), shown);
    QCOMPARE(bar->isShowReplace().value(), replaceAfter);
}

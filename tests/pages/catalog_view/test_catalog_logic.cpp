/*
 * Checks the catalogue of an open book: what its tree holds, which rows its lists show, and how
 * toggling, revealing and tapping a node act. The editor and the reader share one tree, so a
 * volume opened in one is open in the other, while the order setting changes only the rows made
 * from that tree. The scroll tests attach a FakeScrollPosition in place of a list on screen and
 * detach it when they are done. Tests that change stored rows query them again or refresh the tree
 * before they look.
 */
#include "test_catalog_logic.h"

#include <QSignalSpy>
#include <QTest>

#include "catalog_text.h"
#include "core/database/volume/volume_dao.h"
#include "core/helper/volume_helper.h"
#include "core/setting/setting_utils.h"
#include "pages/book_fixture.h"
#include "pages/book_page/tab_controller.h"
#include "pages/catalog_view/catalog_logic.h"
#include "pages/catalog_view/group_list_logic.h"

namespace {

// Waits until the setting is stored, so rows read after the call already follow it.
void setReverse(bool on)
{
    await(SettingUtils::isCatalogReverse().setValue(on));
}

} // namespace

TestCatalogLogic::TestCatalogLogic() = default;
TestCatalogLogic::~TestCatalogLogic() = default;

void TestCatalogLogic::init()
{
    m_f = std::make_unique<BookFixture>();
    m_f->addChapter(QStringLiteral("尾声"));
    BookFixture::settle();
    await(m_f->logic->refreshCatalogNodes());
}

// Several data rows leave the reversed order on, so it is switched off for the next test.
void TestCatalogLogic::cleanup()
{
    setReverse(false);
    m_f.reset();
}

void TestCatalogLogic::treeHoldsOnlyLiveRowsOfTheBook()
{
    const SmallBook &small = m_f->small;
    QCOMPARE(
        storedCatalog(small.book.id), QStringLiteral("第一卷[第1章 第2章] 第二卷[第3章 第4章] 番外 尾声 | 大纲 人物"));

    // A deleted volume takes its chapters out of the tree even while they are not deleted themselves; a note
    // filed under a volume and a chapter of a volume of another book are listed nowhere; an empty volume has
    // no children.
    Volume gone = small.volumes[0];
    gone.sync = SyncMark::del;
    await(AppDb::volumeDao().update(gone));
    const SmallBook other = m_f->db->buildSmallBook(QStringLiteral("别的书"));
    Article stray = small.notes[0];
    stray.volumeId = small.volumes[1].id;
    await(AppDb::articleDao().update(stray));
    // 番外 keeps its own book but now points to a volume of the other one, so it is neither loose
    // nor inside a volume listed here.
    Article foreign = small.chapters[4];
    foreign.volumeId = other.volumes[0].id;
    await(AppDb::articleDao().update(foreign));
    await(VolumeHelper::insert(QStringLiteral("空卷"), small.book.id, false));
    // Against the first layout, 第一卷 is gone with 第1章 and 第2章, and so are 番外 and the note 大纲, while
    // 空卷 stands after the older volume and before the loose chapter.
    QCOMPARE(storedCatalog(small.book.id), QStringLiteral("第二卷[第3章 第4章] 空卷[] 尾声 | 人物"));

    // The second argument names the volumes to return expanded, here 第二卷 at index 0. Index 1 is 空卷
    // and index 2 the loose 尾声. hasChild tells a volume from a chapter, not whether there are
    // children: storedCatalog() has just printed 空卷 with empty brackets because of it.
    const QList<OvNode> nodes = await(BookHelper::queryCatalogNodes(small.book.id, {small.volumes[1].id}));
    QVERIFY(nodes.at(0).isExpand);
    QVERIFY(!nodes.at(1).isExpand);
    QVERIFY(nodes.at(1).children.isEmpty());
    QVERIFY(!nodes.at(2).hasChild);
    QVERIFY(!nodes.at(2).isExpand);
}

void TestCatalogLogic::rowsFollowTheOrderSetting_data()
{
    QTest::addColumn<bool>("reverse");
    QTest::addColumn<int>("scene");
    QTest::addColumn<bool>("expand");
    QTest::addColumn<QString>("catalog");
    QTest::addColumn<QString>("notes");

    const int editor = int(CatalogScene::editorPage);
    const int reader = int(CatalogScene::readerPage);
    QTest::newRow("normal, expanded") << false << editor << true << "第一卷 第1章 第2章 第二卷 第3章 第4章 番外 尾声"
                                      << "大纲 人物";
    // Reversing is not a plain turn of the whole list. Volumes, the chapters inside each and the
    // loose chapters are reversed within their own group, so a volume still comes before its
    // chapters and the loose chapters stay last.
    QTest::newRow("reverse, expanded") << true << editor << true << "第二卷 第4章 第3章 第一卷 第2章 第1章 尾声 番外"
                                       << "人物 大纲";
    QTest::newRow("reverse, collapsed") << true << editor << false << "第二卷 第一卷 尾声 番外"
                                        << "人物 大纲";
    QTest::newRow("normal, collapsed") << false << editor << false << "第一卷 第二卷 番外 尾声"
                                       << "大纲 人物";
    QTest::newRow("reverse in the book page")
        << true << int(CatalogScene::bookPage) << false << "第二卷 第一卷 尾声 番外"
        << "人物 大纲";
    // The reader keeps the reading order even with the setting on.
    QTest::newRow("reader ignores reverse")
        << true << reader << true << "第一卷 第1章 第2章 第二卷 第3章 第4章 番外 尾声"
        << "大纲 人物";
}

void TestCatalogLogic::rowsFollowTheOrderSetting()
{
    QFETCH(bool, reverse);
    QFETCH(int, scene);
    QFETCH(bool, expand);
    QFETCH(QString, catalog);
    QFETCH(QString, notes);

    setReverse(reverse);
    CatalogLogic *logic = m_f->logic->catalogLogic(CatalogScene(scene));
    if (expand) {
        logic->catalogListLogic()->toggleNode(m_f->small.volumes[0].id);
        logic->catalogListLogic()->toggleNode(m_f->small.volumes[1].id);
    }
    QCOMPARE(rowNames(logic->catalogListLogic()->getNodes()), catalog);
    QCOMPARE(rowNames(logic->relateListLogic()->getNodes()), notes);
    // Reversing for display leaves the tree itself alone.
    QCOMPARE(rowNames(m_f->logic->catalogNodes().value()), QStringLiteral("第一卷 第二卷 番外 尾声"));
}

// Toggles through one scene's list and reads through the other's. An id that is not a top-level
// node must not even send a change signal, which would make the views rebuild for nothing.
void TestCatalogLogic::toggleOpensTopLevelVolumesInEveryScene()
{
    GroupListLogic *editor = m_f->logic->editorCatalogLogic()->catalogListLogic();
    GroupListLogic *reader = m_f->logic->readerCatalogLogic()->catalogListLogic();
    QSignalSpy changes(&m_f->logic->catalogNodes(), &ObservableBase::changed);

    // A chapter inside a volume is not a top-level node.
    editor->toggleNode(m_f->small.chapters[0].id);
    editor->toggleNode(QStringLiteral("no-such-id"));
    QCOMPARE(changes.size(), 0);

    // Kept to show that a toggle flips the expanded state and leaves the node's data as it was.
    const auto holder = m_f->logic->catalogNodes().at(1).data;
    editor->toggleNode(m_f->small.volumes[1].id);
    QCOMPARE(changes.size(), 1);
    QVERIFY(m_f->logic->catalogNodes().at(1).isExpand);
    QCOMPARE(m_f->logic->catalogNodes().at(1).data, holder);
    QCOMPARE(rowNames(reader->getNodes()), QStringLiteral("第一卷 第二卷 第3章 第4章 番外 尾声"));
    // Closing from the reader also closes the volume in the editor.
    reader->toggleNode(m_f->small.volumes[1].id);
    QCOMPARE(rowNames(editor->getNodes()), QStringLiteral("第一卷 第二卷 番外 尾声"));

    // A volume without chapters flips its state and adds no rows.
    await(VolumeHelper::insert(QStringLiteral("空卷"), m_f->small.book.id, false));
    await(m_f->logic->refreshCatalogNodes());
    // Volumes come before loose chapters, so the new one is at index 2, after the two of the small
    // book.
    const QString empty = m_f->logic->catalogNodes().at(2).id;
    editor->toggleNode(empty);
    QVERIFY(m_f->logic->catalogNodes().at(2).isExpand);
    QCOMPARE(rowNames(editor->getNodes()), QStringLiteral("第一卷 第二卷 空卷 番外 尾声"));
}

// The offsets follow from rows 32 high in a window of 64. 番外 is the third row and ends at 96, so
// the least scroll that shows it whole is 96 - 64 = 32. A row above the window is brought to its
// top edge instead, as 第一卷 is from offset 40 to 0.
void TestCatalogLogic::revealScrollsTheLeast_data()
{
    QTest::addColumn<bool>("reverse");
    QTest::addColumn<QString>("target"); // v<i>, c<i>, n<i> or x for an unknown id
    QTest::addColumn<double>("offsetBefore");
    QTest::addColumn<double>("offsetAfter");
    QTest::addColumn<QString>("rows");

    const QString collapsed = QStringLiteral("第一卷 第二卷 番外 尾声");
    QTest::newRow("visible row stays") << false << "v1" << 0.0 << 0.0 << collapsed;
    QTest::newRow("row above becomes the first") << false << "v0" << 40.0 << 0.0 << collapsed;
    QTest::newRow("row below becomes the last") << false << "c4" << 0.0 << 96.0 - 64 << collapsed;
    // 第4章 has no row until its volume opens. It then becomes the fourth, ending at 128, so the
    // offset has to be worked out from the rows after the opening.
    QTest::newRow("chapter of a collapsed volume opens it")
        << false << "c3" << 0.0 << 128.0 - 64 << "第一卷 第二卷 第3章 第4章 番外 尾声";
    // 第1章 comes first in its volume but is shown fourth here, after 第二卷, 第一卷 and 第2章, so the
    // position counts displayed rows and not the tree's order.
    QTest::newRow("reverse counts displayed rows")
        << true << "c0" << 0.0 << 128.0 - 64 << "第二卷 第一卷 第2章 第1章 尾声 番外";
    QTest::newRow("unknown id") << false << "x" << 16.0 << 16.0 << collapsed;
}

void TestCatalogLogic::revealScrollsTheLeast()
{
    QFETCH(bool, reverse);
    QFETCH(QString, target);
    QFETCH(double, offsetBefore);
    QFETCH(double, offsetAfter);
    QFETCH(QString, rows);

    setReverse(reverse);
    const SmallBook &small = m_f->small;
    // An id that no row has, kept when the target is x.
    QString id = QStringLiteral("0123456789abcdef0123456789abcdef");
    const int i = target.mid(1).toInt();
    if (target.startsWith(QLatin1Char('v')))
        id = small.volumes[i].id;
    else if (target.startsWith(QLatin1Char('c')))
        id = small.chapters[i].id;

    CatalogLogic *catalog = m_f->logic->editorCatalogLogic();
    FakeScrollPosition list(64, offsetBefore); // two rows
    catalog->catalogListLogic()->scrollController().attach(&list);
    await(catalog->animateToNode(id));
    QCOMPARE(list.pixels(), offsetAfter);
    // A row that is already in view must cause no scroll at all, not a scroll to the same offset.
    QCOMPARE(list.scrolls, offsetBefore == offsetAfter ? 0 : 1);
    QCOMPARE(rowNames(catalog->catalogListLogic()->getNodes()), rows);
    catalog->catalogListLogic()->scrollController().detach(&list);
}

// With two positions attached there is no telling which one to move, so a reveal does nothing.
// Once one is detached the same call works: 番外 is the third row, and in a window of one row the
// offset is 96 - 32 = 64.
void TestCatalogLogic::revealNeedsExactlyOneListOnScreen()
{
    GroupListLogic *list = m_f->logic->editorCatalogLogic()->catalogListLogic();
    FakeScrollPosition one(32, 0);
    FakeScrollPosition two(32, 0);
    list->scrollController().attach(&one);
    list->scrollController().attach(&two);
    list->animateToNode(m_f->small.chapters[4].id);
    QCOMPARE(one.scrolls + two.scrolls, 0);

    list->scrollController().detach(&two);
    list->animateToNode(m_f->small.chapters[4].id);
    QCOMPARE(one.pixels(), 3 * 32.0 - 32);
    list->scrollController().detach(&one);
}

// A note's list sits on the second tab, so the reveal switches the tab, waits, and only then
// scrolls. The test looks at the state in the middle of that wait as well as after it.
void TestCatalogLogic::revealOfNoteSwitchesTabFirst()
{
    CatalogLogic *catalog = m_f->logic->editorCatalogLogic();
    FakeScrollPosition notes(32, 0);
    catalog->relateListLogic()->scrollController().attach(&notes);

    QElapsedTimer clock;
    clock.start();
    bool done = false;
    // A QCoro task starts running at once, so calling this without awaiting runs it up to its
    // first wait and then returns to the test. The id is taken by value because the coroutine
    // outlives the call, and done must be waited for before the captured locals go out of scope.
    auto reveal = [&](QString id) -> QCoro::Task<> {
        co_await catalog->animateToNode(std::move(id));
        done = true;
    };
    reveal(m_f->small.notes[1].id);
    QCOMPARE(catalog->tabController()->index(), 1);
    QCOMPARE(catalog->tabIndex().value(), 1);
    QVERIFY(!done);
    QCOMPARE(notes.scrolls, 0);
    QTRY_VERIFY(done);
    // The clock was started before the reveal, so it covers the whole wait.
    QVERIFY(clock.elapsed() >= CatalogLogic::tabSwitchWaitMs);
    // 人物 is the second note and ends at 64; less the window of 32, that leaves 32.
    QCOMPARE(notes.pixels(), 32.0);

    // Already on the tab: no wait.
    done = false;
    reveal(m_f->small.notes[0].id);
    // Checked without returning to the event loop, so the reveal must have finished inside the
    // call itself.
    QVERIFY(done);
    QCOMPARE(notes.pixels(), 0.0);

    // A chapter brings the catalogue tab back.
    done = false;
    reveal(m_f->small.chapters[0].id);
    // The tab changes before the wait, so the index is right even though the reveal is not done
    // yet.
    QCOMPARE(catalog->tabController()->index(), 0);
    QTRY_VERIFY(done);
    catalog->relateListLogic()->scrollController().detach(&notes);
}

// A tap on a volume toggles it, and one on a chapter opens a tab in the editor but only emits a
// signal in the reader.
void TestCatalogLogic::tapActsByScene()
{
    const SmallBook &small = m_f->small;
    GroupListLogic *editor = m_f->logic->editorCatalogLogic()->catalogListLogic();

    await(editor->onTapNode(*m_f->logic->getNode(small.volumes[0].id)));
    QVERIFY(m_f->logic->catalogNodes().at(0).isExpand);
    await(editor->onTapNode(*m_f->logic->getNode(small.chapters[1].id)));
    QCOMPARE(m_f->tabIds(), QStringList{small.chapters[1].id});
    QCOMPARE(editor->getCurOpenArticleId(), std::optional<QString>(small.chapters[1].id));

    // A chapter deleted since the tree was built opens nothing.
    const OvNode stale = *m_f->logic->getNode(small.chapters[2].id);
    // The node was copied before the removal, so the tap carries a chapter that can no longer be
    // opened. It must end in one message, with the single tab opened earlier still the only one.
    await(ArticleHelper::remove(small.chapters[2], false));
    await(editor->onTapNode(stale));
    QCOMPARE(m_f->ui.log(), QStringList{QStringLiteral("toast:文章不存在")});
    QCOMPARE(m_f->logic->tagLogics().size(), 1);

    // The reading mode's catalogue hands the chapter over instead of opening a tab.
    CatalogLogic *reader = m_f->logic->readerCatalogLogic();
    QSignalSpy chosen(reader, &CatalogLogic::readerArticleChosen);
    await(reader->relateListLogic()->onTapNode(*m_f->logic->getNode(small.notes[0].id)));
    QCOMPARE(chosen.size(), 1);
    QCOMPARE(chosen.at(0).at(0).value<Article>().id, small.notes[0].id);
    // Still the one tab from the editor, so the reader's tap opened none.
    QCOMPARE(m_f->logic->tagLogics().size(), 1);
}

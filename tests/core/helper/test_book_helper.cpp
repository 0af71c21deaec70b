/*
 * Checks the operations on books, groups and volumes: inserting, deleting into the bin, moving,
 * sorting, building the catalogue, writing detail texts and copying covers. Each test starts from
 * a new fixture that already holds one small book, runs the helper coroutines to their end with
 * await, and reads the stored rows back. Several tests also count the published events and started
 * syncs, and they let the events settle before counting. Where a test needs to see whether a row
 * was written again, it moves the test clock on first and compares update times.
 */
#include "test_book_helper.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include "core/helper/article_helper.h"
#include "core/helper/book_helper.h"
#include "core/helper/group_helper.h"
#include "core/helper/history_helper.h"
#include "core/helper/recycle_helper.h"
#include "core/helper/recycle_notifier.h"
#include "core/helper/volume_helper.h"
#include "core/setting/setting_utils.h"
#include "core/utils/id_utils.h"
#include "core/utils/task_utils.h"

void TestBookHelper::init()
{
    m_f = std::make_unique<HelperFixture>();
}

// Pending article saves finish while the fixture still exists; dropping it first would take the
// database away under them.
void TestBookHelper::cleanup()
{
    await(ArticleHelper::flushPendingSaves());
    m_f.reset();
}

// Inserts through the DAO and not through GroupHelper, so the test picks the position itself.
// Tests that count events rely on this adding none.
Group TestBookHelper::addGroup(const QString &name, qint64 seq)
{
    Group group;
    RowSql::stampNew(group, IdUtils::createUUID(), TimeUtils::now());
    group.name = name;
    group.seq = seq;
    return *await(AppDb::groupDao().insert(group));
}

// Like addGroup, this bypasses the helper so that seq can be chosen freely. An empty groupId puts
// the book directly on the shelf. The cover is derived from the name, which lets a test tell whose
// cover it got.
Book TestBookHelper::addBook(const QString &name, const QString &groupId, qint64 seq)
{
    Book book;
    RowSql::stampNew(book, IdUtils::createUUID(), TimeUtils::now());
    book.name = name;
    book.groupId = groupId;
    book.seq = seq;
    book.cover = QStringLiteral("cover-") + name;
    return *await(AppDb::bookDao().insert(book));
}

void TestBookHelper::insertPlacesBookAfterLargestSeq()
{
    // The small book stands at seq 1; a deleted book holds the largest position.
    Book gone = addBook(QStringLiteral("旧"), QString(), 40);
    HelperFixture::setMark(gone, SyncMark::del);

    const std::optional<Book> book = await(BookHelper::insert(
        QStringLiteral("新书"), QStringLiteral("我"), QStringLiteral("玄幻"), QString(), true, true));
    QVERIFY(book);
    // Deleted books count when the largest position is looked up: 40 + 1 = 41, although the only
    // live book stands at 1. The next insert below therefore gets 42.
    QCOMPARE(book->seq, 41);
    QCOMPARE(book->groupId, QString());
    QCOMPARE(book->brief, QString());
    QCOMPARE(book->sync, SyncMark::add);
    // The first insert, with both flags set, also creates the default related notes; the second
    // one below, with both flags off, creates none.
    const QList<Article> notes = await(ArticleHelper::queryArticles(ArticleType::relate, book->id, QString()));
    QStringList names;
    for (const Article &note : notes) {
        names << note.name;
        QCOMPARE(note.text, ArticleHelper::newArticleText);
    }
    QCOMPARE(names, BookHelper::defaultRelateNames);
    // The name comparison above has already settled how many notes there are, so the indexes are
    // within the list. The positions must rise strictly for the notes to keep the order of the
    // default names.
    QVERIFY(notes[0].seq < notes[1].seq && notes[1].seq < notes[2].seq && notes[2].seq < notes[3].seq);

    const std::optional<Book> bare
        = await(BookHelper::insert(QStringLiteral("导入"), QString(), QString(), QString(), false, false));
    QCOMPARE(bare->seq, 42);
    QVERIFY(await(AppDb::articleDao().queryArticlesNoOrder(bare->id)).isEmpty());

    m_f->events->settle();
    // One event for two inserts: the bare book announces nothing, and the default notes get no
    // events of their own.
    QCOMPARE(m_f->events->events().size(), 1);
    QCOMPARE(m_f->events->count<EventBookAdd>(), 1);
    QCOMPARE(m_f->syncsStarted(), 0);
}

// Sets up rows in every state the removal has to tell apart (synced, never sent, already deleted,
// outside the live volumes), removes the book, and then checks the bin, the leftover rows, the
// history, the events and the day's totals. A second book stands by to show that nothing outside
// the removed one is touched.
void TestBookHelper::removeSendsWholeBookToBin()
{
    const SmallBook &small = m_f->small;
    const SmallBook other = m_f->db->buildSmallBook(QStringLiteral("别的书"));
    // Rows the server has seen are kept as "del"; rows never sent go at once.
    HelperFixture::markSynced(small.book);
    HelperFixture::markSynced(small.volumes[0]);
    HelperFixture::markSynced(small.chapters[0]);
    HelperFixture::markSynced(small.notes[0]);
    // Already deleted: no second bin row.
    HelperFixture::setMark(small.chapters[3], SyncMark::del);
    // Left live by the cascade of volumes and chapters alone: a note, and a chapter of a deleted volume.
    const Article note
        = *await(ArticleHelper::insert(ArticleType::note, QStringLiteral("笔记"), small.book.id, QString(), false));
    const Volume deadVolume = *await(VolumeHelper::insert(QStringLiteral("旧卷"), small.book.id, false));
    const Article orphan = *await(
        ArticleHelper::insert(ArticleType::chapter, QStringLiteral("孤章"), small.book.id, deadVolume.id, false));
    HelperFixture::setMark(deadVolume, SyncMark::del);
    // Both books get a history entry, so that the checks below can show one cleared and the other
    // kept.
    await(HistoryHelper::checkAndInsert(true, small.chapters[1]));
    await(HistoryHelper::checkAndInsert(true, other.chapters[1]));
    int refreshes = 0;
    // The connection ends when this local object is destroyed. The lambda writes to a local
    // counter and must not be called after the test returns.
    QObject context;
    QObject::connect(&RecycleNotifier::instance(), &RecycleNotifier::refreshNeeded, &context, [&] { ++refreshes; });
    // The setup has published events too. They are delivered and then dropped, so that the counts
    // at the end belong to the removal alone.
    m_f->events->settle();
    m_f->events->clear();

    // Moves the clock past the setup, so that an update time equal to now can only come from the
    // removal.
    TimeUtils::advance(1000);
    const qint64 now = TimeUtils::now();
    await(BookHelper::remove(small.book));

    const QList<Recycle> bin = await(RecycleHelper::queryAll());
    QStringList binned;
    for (const Recycle &row : bin) {
        binned << row.name;
        QCOMPARE(row.bookName, small.book.name);
        QCOMPARE(row.updateTime, now);
    }
    // Both lists are sorted because the check is about which rows are in the bin, not their order.
    binned.sort();
    // Eight rows: four of the five chapters, the two fixture notes, the extra note and the orphan.
    // The third index is left out because that chapter was deleted before.
    QStringList expected{small.chapters[0].name, small.chapters[1].name, small.chapters[2].name, small.chapters[4].name,
        small.notes[0].name, small.notes[1].name, note.name, orphan.name};
    expected.sort();
    QCOMPARE(binned, expected);

    // Turns a missing row into the word "gone", so that one comparison tells a kept "del" row from
    // an erased one and a failure prints which it was.
    const auto markOf = [](const std::optional<Article> &row) { return row ? row->sync : QStringLiteral("gone"); };
    QCOMPARE(markOf(HelperFixture::stored<Article>(small.chapters[0].id)), SyncMark::del);
    QCOMPARE(markOf(HelperFixture::stored<Article>(small.notes[0].id)), SyncMark::del);
    QCOMPARE(markOf(HelperFixture::stored<Article>(small.chapters[1].id)), QStringLiteral("gone"));
    QCOMPARE(markOf(HelperFixture::stored<Article>(orphan.id)), QStringLiteral("gone"));
    QCOMPARE(HelperFixture::stored<Volume>(small.volumes[0].id)->sync, SyncMark::del);
    // The second volume was never marked as synced, so its row is erased, while the first one
    // stays as "del".
    QVERIFY(!HelperFixture::stored<Volume>(small.volumes[1].id));
    const Book book = *HelperFixture::stored<Book>(small.book.id);
    QCOMPARE(book.sync, SyncMark::del);
    QCOMPARE(book.updateTime, now);
    QVERIFY(await(AppDb::articleDao().queryArticlesNoOrder(small.book.id)).isEmpty());
    QVERIFY(await(AppDb::volumeDao().queryListByBookId(small.book.id)).isEmpty());
    QVERIFY(await(HistoryHelper::queryList(small.chapters[1].id)).isEmpty());
    QCOMPARE(await(HistoryHelper::queryList(other.chapters[1].id)).size(), 1);
    // The other book keeps its five chapters and two notes.
    QCOMPARE(await(AppDb::articleDao().queryArticlesNoOrder(other.book.id)).size(), 7);

    m_f->events->settle();
    QCOMPARE(m_f->events->events().size(), 1);
    QCOMPARE(m_f->events->count<EventBookDelete>(), 1);
    // One refresh for the whole removal, not one for each of the eight bin rows.
    QCOMPARE(refreshes, 1);
    // Today's totals hold only the other book's chapters.
    QCOMPARE(await(AppDb::statDao().queryByDate(TimeUtils::today()))->wordsAllTotal,
        await(AppDb::articleDao().queryWordsOfBook(other.book.id, false)));
    QCOMPARE(m_f->syncsStarted(), 0);
}

// Saves through copies that are out of date on purpose. Each operation must write just the fields
// it is responsible for and leave what an earlier step stored, because a page may hold its objects
// long after the rows have changed.
void TestBookHelper::updateMoveAndSortKeepOtherFields()
{
    const Book stale = m_f->small.book;
    const Book second = addBook(QStringLiteral("二"), QString(), 2);
    HelperFixture::markSynced(stale);

    // The book dialog's save writes its text fields; a cover only when asked.
    Book edited = stale;
    edited.name = QStringLiteral("新名");
    // The cover and the position are changed in memory only to show that a plain update ignores
    // them.
    edited.cover = QStringLiteral("/tmp/stale.jpg");
    edited.seq = 99;
    std::optional<Book> saved = await(BookHelper::update(edited, true));
    QCOMPARE(saved->name, QStringLiteral("新名"));
    QCOMPARE(saved->cover, stale.cover);
    QCOMPARE(saved->seq, stale.seq);
    QCOMPARE(saved->sync, SyncMark::update);
    // Naming the cover field is what lets the changed cover through this time.
    saved = await(BookHelper::update(edited, false, BookField::Cover));
    QCOMPARE(saved->cover, QStringLiteral("/tmp/stale.jpg"));

    // Moving the old object into a group keeps the new name and takes the end of the shelf.
    const std::optional<Book> moved = await(BookHelper::moveToGroup(stale, QStringLiteral("g")));
    QCOMPARE(moved->groupId, QStringLiteral("g"));
    // The end is counted over more than the target group: the group has no other book, yet the
    // position is 3, one past the second book at 2.
    QCOMPARE(moved->seq, 3);
    QCOMPARE(moved->name, QStringLiteral("新名"));
    // The base for the sync count below: the two sorts add one each, which makes 3.
    QCOMPARE(m_f->syncsStarted(), 1);

    // Sorting writes list positions from the ids alone; the same order again saves nothing but still asks for a
    // sync and announces it.
    const QList<Book> order{stale, second};
    const QList<Book> sorted = await(BookHelper::sort(order));
    QCOMPARE(sorted[0].seq, 0);
    QCOMPARE(sorted[1].seq, 1);
    QCOMPARE(HelperFixture::stored<Book>(stale.id)->seq, 0);
    QCOMPARE(HelperFixture::stored<Book>(stale.id)->name, QStringLiteral("新名"));
    QCOMPARE(HelperFixture::stored<Book>(second.id)->seq, 1);
    const qint64 sortedAt = HelperFixture::stored<Book>(stale.id)->updateTime;
    // Without this step a needless second write would leave the same update time and go unnoticed.
    TimeUtils::advance(1000);
    await(BookHelper::sort(order));
    QCOMPARE(HelperFixture::stored<Book>(stale.id)->updateTime, sortedAt);
    QCOMPARE(m_f->syncsStarted(), 3);

    // A deleted book stays deleted whatever is saved over it.
    HelperFixture::setMark(second, SyncMark::del);
    // The second book's object was read before the deletion and still looks live, so a save that
    // copied its mark would bring the row back.
    await(BookHelper::sort({second, *moved}));
    await(BookHelper::update(second, true));
    await(BookHelper::moveToGroup(second, QString()));
    QCOMPARE(HelperFixture::stored<Book>(second.id)->sync, SyncMark::del);

    m_f->events->settle();
    QCOMPARE(m_f->events->count<EventBookUpdate>(), 4);
    QCOMPARE(m_f->events->all<EventBookUpdate>().first().bookId, stale.id);
    // Three calls to sort, three events: the repeat that saved nothing and the call containing a
    // deleted book are announced as well.
    QCOMPARE(m_f->events->count<EventBookSort>(), 3);
}

// A book whose group is deleted or does not exist would otherwise be found in no list, so asking
// for the empty group id must return it too.
void TestBookHelper::shelfAlsoListsBooksOfGoneGroups()
{
    const Group live = addGroup(QStringLiteral("在"), 1);
    const Group dead = addGroup(QStringLiteral("删"), 2);
    HelperFixture::setMark(dead, SyncMark::del);
    const Book inDead = addBook(QStringLiteral("删组的书"), dead.id, 0);
    const Book inLive = addBook(QStringLiteral("在组的书"), live.id, 0);
    const Book inNone = addBook(QStringLiteral("无组的书"), QStringLiteral("不存在"), 5);
    const Book onShelf = addBook(QStringLiteral("架上"), QString(), 3);

    QStringList names;
    for (const Book &book : await(BookHelper::queryListByGroupId(QString())))
        names << book.name;
    // Books that really belong to the shelf come first, at 1 and 3, and those of gone groups
    // follow, at 0 and 5. A plain sort by position would put the book at 0 in front.
    QCOMPARE(names, (QStringList{m_f->small.book.name, onShelf.name, inDead.name, inNone.name}));
    const QList<Book> grouped = await(BookHelper::queryListByGroupId(live.id));
    QCOMPARE(grouped.size(), 1);
    QCOMPARE(grouped[0].id, inLive.id);
}

// The books are added out of order, at 5, 2 and 9, to show that they keep their order within the
// group and not the order of insertion. The shelf ends at 20, so 2 becomes 21, 5 becomes 22 and 9
// becomes 23.
void TestBookHelper::dissolveGroupPutsBooksAtShelfEnd()
{
    const Group group = addGroup(QStringLiteral("组"), 1);
    HelperFixture::markSynced(group);
    const Book b = addBook(QStringLiteral("b"), group.id, 5);
    const Book a = addBook(QStringLiteral("a"), group.id, 2);
    const Book c = addBook(QStringLiteral("c"), group.id, 9);
    addBook(QStringLiteral("last"), QString(), 20);

    await(GroupHelper::remove(group));
    QCOMPARE(HelperFixture::stored<Group>(group.id)->sync, SyncMark::del);
    QCOMPARE(HelperFixture::stored<Book>(a.id)->seq, 21);
    QCOMPARE(HelperFixture::stored<Book>(b.id)->seq, 22);
    QCOMPARE(HelperFixture::stored<Book>(c.id)->seq, 23);
    for (const Book &book : {a, b, c})
        QCOMPARE(HelperFixture::stored<Book>(book.id)->groupId, QString());
    m_f->events->settle();
    // The group's deletion is the only event; the three moved books are not announced one by one.
    QCOMPARE(m_f->events->events().size(), 1);
    QCOMPARE(m_f->events->count<EventGroupDelete>(), 1);
    QCOMPARE(m_f->syncsStarted(), 0);
}

// The first group gets five books with an empty chapter each and then the moved small book, which
// makes six. The second group stays empty, to show that a group without books is listed with a
// count of 0.
void TestBookHelper::groupCountersAndSort()
{
    const Group first = addGroup(QStringLiteral("一"), 1);
    const Group second = addGroup(QStringLiteral("二"), 2);
    QStringList covers;
    for (int i = 0; i < 5; ++i) {
        const Book book = addBook(QString::number(i), first.id, i);
        covers << book.cover;
        await(ArticleHelper::insert(ArticleType::chapter, QStringLiteral("章"), book.id, QString(), false));
    }
    const SmallBook inGroup = m_f->db->buildSmallBook(QStringLiteral("组里"));
    await(BookHelper::moveToGroup(inGroup.book, first.id));

    const QList<Group> groups = await(GroupHelper::queryAll());
    QCOMPARE(groups.size(), 2);
    // At most four covers are given, in shelf order, so the fifth book's cover is missing here.
    QCOMPARE(groups[0].covers, covers.mid(0, 4));
    QCOMPARE(groups[0].bookCount, 6);
    // The new chapters add no words, so the total equals that of the moved book alone.
    QCOMPARE(groups[0].wordsCount, await(AppDb::articleDao().queryWordsOfBook(inGroup.book.id, false)));
    QCOMPARE(groups[1].bookCount, 0);

    await(GroupHelper::sort({second, first}));
    const QList<Group> sorted = await(GroupHelper::queryAll());
    QCOMPARE(sorted[0].id, second.id);
    QCOMPARE(m_f->syncsStarted(), 2);
    m_f->events->settle();
    QCOMPARE(m_f->events->count<EventGroupSort>(), 1);
}

void TestBookHelper::sortSkipsRowsDeletedMeanwhile()
{
    // The sort page holds the list it read when it opened; meanwhile one book is deleted after a sync (marked
    // "del") and one that was never sent is removed outright.
    const Book kept = addBook(QStringLiteral("甲"), QString(), 5);
    Book marked = addBook(QStringLiteral("乙"), QString(), 6);
    const Book erased = addBook(QStringLiteral("丙"), QString(), 7);
    const Book last = addBook(QStringLiteral("丁"), QString(), 8);
    HelperFixture::setMark(marked, SyncMark::del);
    // Erases the row directly, as for a book that was never sent, so that the sort below meets an
    // id without a row.
    await(AppDb::run([id = erased.id](QSqlDatabase &db) { RowSql::erase<Book>(db, id); }));
    // Read before the clock moves, so that any later write to the deleted row would show as a
    // different time.
    const qint64 markedTime = HelperFixture::stored<Book>(marked.id)->updateTime;
    TimeUtils::advance(1000);

    await(BookHelper::sort({last, erased, marked, kept}));
    QCOMPARE(HelperFixture::stored<Book>(last.id)->seq, 0);
    // Positions come from the list as passed, and skipped rows leave gaps: the last element has
    // index 3 and gets 3, although just one live book stands before it.
    QCOMPARE(HelperFixture::stored<Book>(kept.id)->seq, 3);
    QVERIFY(!HelperFixture::stored<Book>(erased.id));
    const std::optional<Book> stillDeleted = HelperFixture::stored<Book>(marked.id);
    QCOMPARE(stillDeleted->sync, SyncMark::del);
    QCOMPARE(stillDeleted->seq, 6);
    QCOMPARE(stillDeleted->updateTime, markedTime);

    const Group first = addGroup(QStringLiteral("一"), 0);
    const Group gone = addGroup(QStringLiteral("二"), 1);
    HelperFixture::setMark(gone, SyncMark::del);
    await(GroupHelper::sort({gone, first}));
    // The same rule for groups: the live one goes from 0 to its index 1, while the deleted one
    // keeps 1 and does not take its index 0.
    QCOMPARE(HelperFixture::stored<Group>(first.id)->seq, 1);
    QCOMPARE(HelperFixture::stored<Group>(gone.id)->seq, 1);
    QCOMPARE(HelperFixture::stored<Group>(gone.id)->sync, SyncMark::del);
    // Still two rows, so sorting has not inserted a group again.
    QCOMPARE(HelperFixture::allRows<Group>().size(), 2);
}

void TestBookHelper::catalogueGroupsChaptersByVolume()
{
    const SmallBook &small = m_f->small;
    // A chapter moved to the front of its volume, and one in a volume deleted earlier (it shows nowhere).
    HelperFixture::setMark(small.volumes[1], SyncMark::del);
    // The fixture is const here, so a copy is changed and stored. Its negative position puts it
    // before the volume's other chapter.
    Article first = small.chapters[1];
    first.seq = -5;
    await(AppDb::articleDao().update(first));

    // The second argument lists the volumes to show expanded. An id that belongs to no volume of
    // the book is ignored.
    const QList<OvNode> nodes
        = await(BookHelper::queryCatalogNodes(small.book.id, {small.volumes[0].id, QStringLiteral("other")}));
    // Writes the tree as text, a "+" for an expanded node and its children in brackets, so that
    // one comparison covers order, nesting and expansion.
    QStringList shape;
    for (const OvNode &node : nodes) {
        QStringList children;
        for (const OvNode &child : node.children)
            children << child.id;
        shape << node.id + (node.isExpand ? QStringLiteral("+") : QString()) + QLatin1Char('[')
                + children.join(QLatin1Char(',')) + QLatin1Char(']');
    }
    // Two nodes are expected: the live volume with its two chapters in the new order, then the
    // chapter that has no volume, at the top level. The two chapters of the deleted volume appear
    // nowhere.
    QCOMPARE(shape,
        (QStringList{small.volumes[0].id + QStringLiteral("+[") + small.chapters[1].id + QLatin1Char(',')
                + small.chapters[0].id + QLatin1Char(']'),
            small.chapters[4].id + QStringLiteral("[]")}));
    QVERIFY(nodes[0].isVolume() && nodes[0].volume()->name == small.volumes[0].name);
    QCOMPARE(nodes[0].children[0].article()->name, small.chapters[1].name);
    QVERIFY(nodes[1].isChapter());
}

void TestBookHelper::catalogueReadsChaptersOnce()
{
    // The number of database reads does not grow with the number of volumes.
    const auto readsFor = [](const QString &bookId) {
        // The lambda takes the difference of a running counter, so reads issued during setup do
        // not matter. The await inside it ends before the counter is read again.
        const quint64 before = AppDb::issuedCount();
        await(BookHelper::queryCatalogNodes(bookId, {}));
        return AppDb::issuedCount() - before;
    };
    const quint64 small = readsFor(m_f->small.book.id);
    const Book big = *await(BookHelper::insert(QStringLiteral("长书"), QString(), QString(), QString(), false, false));
    for (int i = 0; i < 30; ++i) {
        const Volume volume = *await(VolumeHelper::insert(QStringLiteral("卷%1").arg(i), big.id, false));
        await(ArticleHelper::insert(ArticleType::chapter, QStringLiteral("章%1").arg(i), big.id, volume.id, false));
    }
    // Thirty volumes with a chapter each must give thirty top nodes, which shows that the chapters
    // were nested and that the read count below is taken on a full catalogue.
    QCOMPARE(await(BookHelper::queryCatalogNodes(big.id, {})).size(), 30);
    QCOMPARE(readsFor(big.id), small);
    // Equal counts alone would also hold for a fixed but large number of reads, so the number
    // itself is limited too.
    QVERIFY(small <= 2);
}

// The names, the label and the times come from the object passed in, which is changed here in
// memory only, while the counts for a book or volume are looked up. The expected texts share one
// ending with both times.
void TestBookHelper::detailTexts()
{
    const qint64 created = QDateTime(QDate(2024, 3, 5), QTime(8, 9, 10)).toMSecsSinceEpoch();
    const qint64 changed = QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59)).toMSecsSinceEpoch();
    const QString times = QStringLiteral("\n创建时间：2024-03-05 08:09:10\n修改时间：2024-12-31 23:59:59");
    const SmallBook &small = m_f->small;
    // The fixture counts one word per character: chapters of 9, 9, 9, 9 and 8 characters, notes of 5.
    Book book = small.book;
    book.flag = QStringLiteral("标");
    book.createTime = created;
    book.updateTime = changed;
    // The total is 4 × 9 + 8 = 44. The two notes have a line of their own but their words are not
    // added.
    QCOMPARE(await(BookHelper::queryBookInfo(book)),
        QStringLiteral("作品：小书\n作者：作者\n标签：标\n分卷：2卷\n章节：5章\n作品相关：2个\n总字数：44字") + times);

    Volume volume = small.volumes[1];
    volume.createTime = created;
    volume.updateTime = changed;
    // The second volume holds two of the nine-word chapters, so 2 × 9 = 18.
    QCOMPARE(await(VolumeHelper::queryVolumeInfo(volume)),
        QStringLiteral("分卷名：第二卷\n章节数：2章\n总字数：18字") + times);

    Article note = small.notes[0];
    note.createTime = created;
    note.updateTime = changed;
    QCOMPARE(ArticleHelper::queryArticleInfo(note), QStringLiteral("相关名：大纲\n总字数：5字") + times);

    Group group = addGroup(QStringLiteral("组"), 1);
    await(BookHelper::moveToGroup(small.book, group.id));
    group.createTime = created;
    group.updateTime = changed;
    // Read by id, a group's counters are not filled.
    QCOMPARE(GroupHelper::queryGroupInfo(group), QStringLiteral("分组：组\n作品：0本\n总字数：0字") + times);
    // The list query fills the counters, so the same group now shows one book and its 44 words.
    Group filled = await(GroupHelper::queryAll()).first();
    filled.createTime = created;
    filled.updateTime = changed;
    QCOMPARE(GroupHelper::queryGroupInfo(filled), QStringLiteral("分组：组\n作品：1本\n总字数：44字") + times);

    // Counting text only: the setting decides every word number at the moment of asking.
    Article chapter = small.chapters[0];
    // Differs from the chapter's nine words in all, so the text shows which of the two numbers was
    // used.
    chapter.wordsNumText = 7;
    chapter.createTime = created;
    chapter.updateTime = changed;
    await(SettingUtils::isOnlyTextMode().setValue(true));
    QCOMPARE(ArticleHelper::queryArticleInfo(chapter), QStringLiteral("章节名：第1章\n总字数：7字") + times);
    QCOMPARE(ArticleHelper::getTypeStr(ArticleType::note), QStringLiteral("笔记"));
    // An unknown type gives an empty string.
    QCOMPARE(ArticleHelper::getTypeStr(QStringLiteral("other")), QString());
    // Puts the setting back to counting everything.
    await(SettingUtils::isOnlyTextMode().setValue(false));
}

void TestBookHelper::copyCover_data()
{
    // A bare file name is placed under the test's root folder by the test itself; empty paths and
    // web addresses are passed on as they are.
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("result"); // "copy" for a new file in the cover folder
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("http address") << QStringLiteral("http://host/a.jpg") << QStringLiteral("http://host/a.jpg");
    QTest::newRow("https address") << QStringLiteral("https://host/a.jpg") << QStringLiteral("https://host/a.jpg");
    QTest::newRow("local file") << QStringLiteral("picked.png") << QStringLiteral("copy");
    // The test creates no file for this row, so there is nothing to copy and the result is empty.
    QTest::newRow("missing file") << QStringLiteral("missing.png") << QString();
}

void TestBookHelper::copyCover()
{
    QFETCH(QString, path);
    QFETCH(QString, result);
    QString source = path;
    if (!path.isEmpty() && !path.startsWith(QStringLiteral("http")))
        source = QDir(m_f->db->env().root()).filePath(path);
    if (path == QStringLiteral("picked.png")) {
        // The file is closed at the end of this block, which puts its bytes on disk before
        // copyCover reads them.
        QFile file(source);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("picture");
    }
    const QString copied = BookHelper::copyCover(source);
    if (result != QStringLiteral("copy")) {
        QCOMPARE(copied, result);
        return;
    }
    const QFileInfo info(copied);
    QCOMPARE(info.absolutePath(), QDir(m_f->db->env().appDataDir()).filePath(QStringLiteral("cover")));
    // The picked file ended in ".png", but the copy is named ".jpg" and its bytes are unchanged:
    // it is renamed, not converted.
    QVERIFY(info.fileName().endsWith(QStringLiteral(".jpg")));
    QFile file(copied);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("picture"));
}

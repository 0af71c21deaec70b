/*
 * Exercises the two halves of a shelf drag: entering another row, which reorders the list held in
 * memory, and dropping, which can write to the database. Each test starts from a new ShelfFixture
 * with groups, shelf books, an orphan and the books of 一组. HomePageLogic supplies the shown list,
 * while the results of a drop are read back from storage and from the UI log after everything has
 * settled.
 */
#include "test_shelf_drop.h"

#include <QTest>

#include "core/helper/group_helper.h"
#include "core/logic/logic_registry.h"
#include "pages/home_page/home_page_logic.h"
#include "pages/home_page/shelf_drop.h"
#include "shelf_fixture.h"
#include "support/event_recorder.h"

namespace {

// The first entry with that name wins, and no match gives an empty string. The data tables name
// rows, while ShelfDrop works on ids.
QString idByName(const QList<ShelfItem> &items, const QString &name)
{
    for (const ShelfItem &item : items) {
        const QString rowName = std::visit([](const auto &row) { return row.name; }, item);
        if (rowName == name)
            return ShelfItems::idOf(item);
    }
    return QString();
}

QString groupOrder()
{
    QStringList names;
    for (const Group &group : await(GroupHelper::queryAll()))
        names << group.name;
    return names.join(QLatin1Char(' '));
}

} // namespace

TestShelfDrop::TestShelfDrop() = default;
TestShelfDrop::~TestShelfDrop() = default;

void TestShelfDrop::init()
{
    m_f = std::make_unique<ShelfFixture>();
}

void TestShelfDrop::cleanup()
{
    LogicRegistry::instance().clear();
    m_f.reset();
}

void TestShelfDrop::enterTradesPlacesWithinOneKind()
{
    HomePageLogic logic;
    ShelfFixture::settle();
    ObservableList<ShelfItem> &items = logic.items();
    const QString c = idByName(items.value(), QStringLiteral("书C"));
    const QString a = idByName(items.value(), QStringLiteral("书A"));
    // 书C takes the slot of 书A and the rows between shift by one: A B C becomes C A B, not C B A as
    // a plain swap would give.
    QVERIFY(ShelfDrop::enter(items, c, a));
    QCOMPARE(
        ShelfFixture::describe(items.value()), QStringLiteral("组:一组(2) 组:二组(0) 书:书C 书:书A 书:书B 书:孤书"));
    // A book over a group, a group over a book and a row over itself leave the order alone.
    QVERIFY(!ShelfDrop::enter(items, c, m_f->one.id));
    QVERIFY(!ShelfDrop::enter(items, m_f->two.id, a));
    QVERIFY(!ShelfDrop::enter(items, c, c));
    QVERIFY(ShelfDrop::enter(items, m_f->two.id, m_f->one.id));
    QCOMPARE(
        ShelfFixture::describe(items.value()), QStringLiteral("组:二组(0) 组:一组(2) 书:书C 书:书A 书:书B 书:孤书"));
    QVERIFY(ShelfDrop::isToGroup(items.value(), c, m_f->one.id));
    QVERIFY(!ShelfDrop::isToGroup(items.value(), m_f->one.id, c));
    QVERIFY(!ShelfDrop::isToGroup(items.value(), c, a));
}

// Each row names a drag and the expected stored state: shelf books, books in 一组, group order and
// UI log. Entering alone saves nothing, so the groups column reads 一组 二组 unless the drop sorted
// the groups.
void TestShelfDrop::dropOutcomes_data()
{
    QTest::addColumn<QString>("dragged");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("shelfAfter");
    QTest::addColumn<QString>("groupOneAfter");
    QTest::addColumn<QString>("groupsAfter");
    QTest::addColumn<QString>("toast");

    // The list as shown has 书C moved before 书A and 二组 before 一组 (as a drag leaves it).
    QTest::newRow("book onto book") << "书C"
                                    << "书A"
                                    << "书C 书A 书B 孤书"
                                    << "甲1 甲2"
                                    << "一组 二组"
                                    << "";
    // Dropping a row on itself still saves the order the drag left, so 书C is stored first.
    QTest::newRow("book onto itself") << "书C"
                                      << "书C"
                                      << "书C 书A 书B 孤书"
                                      << "甲1 甲2"
                                      << "一组 二组"
                                      << "";
    // Joining a group does not save the shown order: 书A stays before 书C in storage, and 书B goes to
    // the end of 一组.
    QTest::newRow("book onto group") << "书B"
                                     << "一组"
                                     << "书A 书C 孤书"
                                     << "甲1 甲2 书B"
                                     << "一组 二组"
                                     << "toast:移至分组：一组";
    QTest::newRow("group onto group") << "二组"
                                      << "一组"
                                      << "书A 书B 书C 孤书"
                                      << "甲1 甲2"
                                      << "二组 一组"
                                      << "";
    // No order is saved here, though the shown list already has 二组 first.
    QTest::newRow("group onto book") << "二组"
                                     << "书A"
                                     << "书A 书B 书C 孤书"
                                     << "甲1 甲2"
                                     << "一组 二组"
                                     << "";
}

void TestShelfDrop::dropOutcomes()
{
    QFETCH(QString, dragged);
    QFETCH(QString, target);
    QFETCH(QString, shelfAfter);
    QFETCH(QString, groupOneAfter);
    QFETCH(QString, groupsAfter);
    QFETCH(QString, toast);

    HomePageLogic logic;
    ShelfFixture::settle();
    ObservableList<ShelfItem> &items = logic.items();
    ShelfDrop::enter(
        items, idByName(items.value(), QStringLiteral("书C")), idByName(items.value(), QStringLiteral("书A")));
    ShelfDrop::enter(items, m_f->two.id, m_f->one.id);
    // A copy taken after both moves, so the drop and the kind checks below work on the same rows
    // whatever the logic's list does later.
    const QList<ShelfItem> shown = items.value();
    QVERIFY(!shown.isEmpty());

    await(ShelfDrop::drop(shown, idByName(shown, dragged), idByName(shown, target)));
    ShelfFixture::settle();
    // Sorting books writes only the shelf's books: the order inside 一组 is untouched.
    const bool booksSorted = ShelfItems::isBook(shown.at(ShelfItems::indexOf(shown, idByName(shown, dragged))))
        && ShelfItems::isBook(shown.at(ShelfItems::indexOf(shown, idByName(shown, target))));
    // storedOrder would still read 甲1 甲2 if both had been renumbered together, so the seq value
    // itself is compared.
    if (booksSorted)
        QCOMPARE(ShelfFixture::stored<Book>(m_f->in1.id)->seq, m_f->in1.seq);
    QCOMPARE(ShelfFixture::storedOrder(QString()), shelfAfter);
    QCOMPARE(ShelfFixture::storedOrder(m_f->one.id), groupOneAfter);
    QCOMPARE(groupOrder(), groupsAfter);
    QCOMPARE(m_f->ui.log().join(QLatin1Char('|')), toast);
}

// The shown list is read once, before the deletions, so the drops work from stale rows: sorting
// over a deleted book, moving that book, moving into a dissolved group and moving a book whose row
// is gone.
void TestShelfDrop::dropsNeverBringBackWhatWasDeleted()
{
    HomePageLogic logic;
    ShelfFixture::settle();
    const QList<ShelfItem> shown = logic.items().value();
    EventRecorder events;

    // Deleted after the shelf was read: sorting over it and moving it leave it deleted, with no toast.
    ShelfFixture::setMark<Book>(m_f->b.id, SyncMark::del);
    await(ShelfDrop::drop(shown, m_f->c.id, m_f->a.id));
    await(ShelfDrop::drop(shown, m_f->b.id, m_f->one.id));
    QCOMPARE(ShelfFixture::stored<Book>(m_f->b.id)->sync, SyncMark::del);
    QCOMPARE(ShelfFixture::stored<Book>(m_f->b.id)->groupId, QString());

    // The group was dissolved meanwhile: the book stays where it is.
    ShelfFixture::setMark<Group>(m_f->two.id, SyncMark::del);
    await(ShelfDrop::drop(shown, m_f->a.id, m_f->two.id));
    QCOMPARE(ShelfFixture::stored<Book>(m_f->a.id)->groupId, QString());
    // Gone from the table altogether.
    await(AppDb::run([id = m_f->c.id](QSqlDatabase &db) { RowSql::erase<Book>(db, id); }));
    await(ShelfDrop::drop(shown, m_f->c.id, m_f->one.id));
    QVERIFY(!ShelfFixture::stored<Book>(m_f->c.id));

    // Pending events are let through before counting, or a late one would go unseen.
    events.settle();
    QCOMPARE(events.count<EventBookUpdate>(), 0);
    QVERIFY(m_f->ui.log().isEmpty());
    QCOMPARE(ShelfFixture::storedOrder(m_f->one.id), QStringLiteral("甲1 甲2"));
}

// 甲1 gets a seq one above the orphan's, yet is listed before 孤书: the expected order keeps the
// orphan behind the books outside every group, whatever its seq.
void TestShelfDrop::bookLeavesItsGroupForTheEndOfTheShelf()
{
    await(ShelfDrop::dropOutOfGroup(m_f->in1));
    ShelfFixture::settle();
    const std::optional<Book> moved = ShelfFixture::stored<Book>(m_f->in1.id);
    QCOMPARE(moved->groupId, QString());
    QCOMPARE(moved->seq, m_f->orphan.seq + 1);
    QCOMPARE(moved->name, m_f->in1.name);
    QCOMPARE(m_f->ui.log(), QStringList{QStringLiteral("toast:移出分组")});
    QCOMPARE(ShelfFixture::storedOrder(QString()), QStringLiteral("书A 书B 书C 甲1 孤书"));
}

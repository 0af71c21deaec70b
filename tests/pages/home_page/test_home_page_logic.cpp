#include "test_home_page_logic.h"

#include <memory>

#include <QSemaphore>
#include <QTest>

#include "core/event/event_bus_utils.h"
#include "core/helper/group_helper.h"
#include "core/logic/logic_registry.h"
#include "pages/home_page/home_page_logic.h"
#include "shelf_fixture.h"

Q_DECLARE_METATYPE(Event)

namespace {

// Renames a book behind the shelf's back (no event), so only a reload shows it.
void renameQuietly(const Book &book, const QString &name)
{
    await(AppDb::run([id = book.id, name](QSqlDatabase &db) {
        SqlUtils::exec(db, QStringLiteral("UPDATE tb_book SET name = ? WHERE id = ?"), {name, id});
    }));
}

} // namespace

TestHomePageLogic::TestHomePageLogic() = default;
TestHomePageLogic::~TestHomePageLogic() = default;

void TestHomePageLogic::init()
{
    m_f = std::make_unique<ShelfFixture>();
}

void TestHomePageLogic::cleanup()
{
    LogicRegistry::instance().clear();
    m_f.reset();
}

void TestHomePageLogic::listsGroupsThenShelfBooksThenOrphans()
{
    HomePageLogic logic;
    ShelfFixture::settle();
    // The deleted group is not listed; its book comes after the books outside every group.
    QCOMPARE(ShelfFixture::describe(logic.items().value()),
        QStringLiteral("组:一组(2) 组:二组(0) 书:书A 书:书B 书:书C 书:孤书"));
    const Group first = std::get<Group>(logic.items().at(0));
    QCOMPARE(first.covers.size(), 2);

    // Group order follows seq.
    await(GroupHelper::sort({m_f->two, m_f->one}));
    await(logic.refreshList());
    QCOMPARE(ShelfFixture::describe(logic.items().value()),
        QStringLiteral("组:二组(0) 组:一组(2) 书:书A 书:书B 书:书C 书:孤书"));
}

void TestHomePageLogic::reloadsOnTheEventsItShows_data()
{
    QTest::addColumn<Event>("event");
    QTest::addColumn<bool>("reloads");
    QTest::newRow("group update") << Event(EventGroupUpdate{}) << true;
    QTest::newRow("group delete") << Event(EventGroupDelete{}) << true;
    QTest::newRow("group sort") << Event(EventGroupSort{}) << true;
    QTest::newRow("book add") << Event(EventBookAdd{}) << true;
    QTest::newRow("book update") << Event(EventBookUpdate{}) << true;
    QTest::newRow("book delete") << Event(EventBookDelete{}) << true;
    QTest::newRow("book sort") << Event(EventBookSort{}) << true;
    QTest::newRow("volume add") << Event(EventVolumeAdd{}) << true;
    QTest::newRow("volume update") << Event(EventVolumeUpdate{}) << true;
    QTest::newRow("volume delete") << Event(EventVolumeDelete{}) << true;
    QTest::newRow("article add") << Event(EventArticleAdd{}) << true;
    QTest::newRow("article update") << Event(EventArticleUpdate{}) << true;
    QTest::newRow("article delete") << Event(EventArticleDelete{}) << true;
    QTest::newRow("sync success") << Event(EventSyncSuccess{}) << true;
    QTest::newRow("volume sort") << Event(EventVolumeSort{}) << false;
    QTest::newRow("article sort") << Event(EventArticleSort{}) << false;
    QTest::newRow("move to volume") << Event(EventMoveToVolume{}) << false;
}

void TestHomePageLogic::reloadsOnTheEventsItShows()
{
    QFETCH(Event, event);
    QFETCH(bool, reloads);
    auto *logic = LogicRegistry::instance().put(new HomePageLogic, QString(), nullptr, true);
    logic->setEventBus();
    ShelfFixture::settle();
    renameQuietly(m_f->a, QStringLiteral("新名"));
    EventBusUtils::eventBus().fire(event);
    ShelfFixture::settle();
    QCOMPARE(ShelfFixture::describe(logic->items().value()).contains(QStringLiteral("书:新名")), reloads);
}

void TestHomePageLogic::reloadIssuedLastWins()
{
    HomePageLogic logic;
    ShelfFixture::settle();
    QStringList shown;
    QObject context;
    QObject::connect(&logic.items(), &ObservableBase::changed, &context,
        [&] { shown << ShelfFixture::describe(logic.items().value()); });
    // The database thread is held while an older reload, the deletion of 一组 and a newer reload are queued, so
    // the older one reads the groups before the deletion and has more reads left (一组's books and their words)
    // than the newer one: it completes last. What it read must not replace the newer list.
    auto held = std::make_shared<QSemaphore>();
    QCoro::Task<> hold = AppDb::run([held](QSqlDatabase &) { held->acquire(); });
    QCoro::Task<> older = logic.refreshList();
    QCoro::Task<> dissolve = AppDb::run([id = m_f->one.id](QSqlDatabase &db) {
        SqlUtils::exec(db, QStringLiteral("UPDATE tb_group SET sync = ? WHERE id = ?"), {SyncMark::del, id});
    });
    QCoro::Task<> newer = logic.refreshList();
    held->release();
    await(std::move(hold));
    await(std::move(dissolve));
    await(std::move(older));
    await(std::move(newer));
    ShelfFixture::settle();
    const QString newest = QStringLiteral("组:二组(0) 书:书A 书:书B 书:书C 书:甲1 书:甲2 书:孤书");
    QCOMPARE(ShelfFixture::describe(logic.items().value()), newest);
    // Whatever order the two completed in, nothing was shown after the newest list.
    QVERIFY(!shown.isEmpty());
    QCOMPARE(shown.last(), newest);
    QCOMPARE(shown.count(newest), 1);
}

void TestHomePageLogic::cancelledSubscriptionStopsReloading()
{
    HomePageLogic logic;
    logic.setEventBus();
    logic.setEventBus();
    QVERIFY(logic.isSubscribed());
    ShelfFixture::settle();
    logic.cancelEventBus();
    QVERIFY(!logic.isSubscribed());
    renameQuietly(m_f->a, QStringLiteral("新名"));
    EventBusUtils::fire(EventBookUpdate{});
    ShelfFixture::settle();
    QVERIFY(!ShelfFixture::describe(logic.items().value()).contains(QStringLiteral("新名")));
}

/*
 * Checks how the event bus delivers: fire() only queues an event, and subscribers see it once the
 * Qt event loop runs. Each test subscribes lambdas that append to or count in local variables,
 * fires events, and then lets QTRY_COMPARE spin the loop until the expected result arrives. The
 * bus is reached through one shared accessor, so the context objects passed to subscribe() are
 * what end a subscription when a test returns.
 */
#include <QTest>

#include "core/event/event_bus_utils.h"

class TestEventBusUtils : public QObject
{
    Q_OBJECT

private slots:
    void deliversAfterFiringStepInOrder();
    void goneSubscriberGetsNothing();
    void typedSubscriptionFilters();
    void laterSubscriberMissesQueuedEvent();
};

void TestEventBusUtils::deliversAfterFiringStepInOrder()
{
    QObject context;
    QStringList seen;
    EventBusUtils::eventBus().subscribe(&context, [&](const Event &event) {
        if (const auto *e = std::get_if<EventBookUpdate>(&event))
            seen << e->bookId;
        else if (std::holds_alternative<EventSyncSuccess>(event))
            seen << QStringLiteral("sync");
    });
    EventBusUtils::fire(EventBookUpdate{QStringLiteral("b1")});
    EventBusUtils::fire(EventSyncSuccess{});
    EventBusUtils::fire(EventBookUpdate{QStringLiteral("b2")});
    // The event loop has not run since the first fire(), so a direct call to the subscriber would
    // already show here.
    QVERIFY(seen.isEmpty()); // nothing inside fire()
    QTRY_COMPARE(seen, (QStringList{"b1", "sync", "b2"}));
}

void TestEventBusUtils::goneSubscriberGetsNothing()
{
    int destroyedCount = 0;
    int unsubscribedCount = 0;
    int stayingCount = 0;
    auto *doomed = new QObject;
    QObject staying;
    EventBusUtils::eventBus().subscribe(doomed, [&](const Event &) { ++destroyedCount; });
    const auto connection = EventBusUtils::eventBus().subscribe(&staying, [&](const Event &) { ++unsubscribedCount; });
    EventBusUtils::eventBus().subscribe(&staying, [&](const Event &) { ++stayingCount; });

    EventBusUtils::fire(EventBookDelete{});
    // Both subscriptions end after the event was fired but before the loop runs, so this covers an
    // event that is already on its way.
    delete doomed;
    QObject::disconnect(connection);
    // Waiting for the subscriber that stays proves the event went out; only then do the two zero
    // counts mean anything.
    QTRY_COMPARE(stayingCount, 1);
    QCOMPARE(destroyedCount, 0);
    QCOMPARE(unsubscribedCount, 0);
}

void TestEventBusUtils::typedSubscriptionFilters()
{
    QObject context;
    QList<Article> moved;
    EventBusUtils::eventBus().subscribe<EventMoveToVolume>(
        &context, [&](const EventMoveToVolume &e) { moved << e.article; });
    Article a;
    a.id = QStringLiteral("a");
    a.volumeId = QStringLiteral("v");
    // This event carries the same article, so only its type can keep it out of the list; a size of
    // 1 means the second event alone got through.
    EventBusUtils::fire(EventArticleUpdate{a});
    EventBusUtils::fire(EventMoveToVolume{a});
    QTRY_COMPARE(moved.size(), 1);
    QCOMPARE(moved.first().volumeId, QStringLiteral("v"));
}

void TestEventBusUtils::laterSubscriberMissesQueuedEvent()
{
    QObject context;
    QStringList early;
    QStringList late;
    EventBusUtils::eventBus().subscribe<EventBookUpdate>(
        &context, [&](const EventBookUpdate &e) { early << e.bookId; });
    // Still queued when the second subscription is made below: the receivers are those subscribed
    // at the time of fire(), not at the time of delivery.
    EventBusUtils::fire(EventBookUpdate{QStringLiteral("before")});
    EventBusUtils::eventBus().subscribe<EventBookUpdate>(&context, [&](const EventBookUpdate &e) { late << e.bookId; });
    EventBusUtils::fire(EventBookUpdate{QStringLiteral("after")});
    QTRY_COMPARE(early, (QStringList{"before", "after"}));
    QTRY_COMPARE(late, QStringList{"after"});
}

QTEST_GUILESS_MAIN(TestEventBusUtils)
#include "test_event_bus_utils.moc"

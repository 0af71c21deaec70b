/*
 * Loads the shelf's groups and ungrouped books into one observable list, and loads them again when
 * an event on the bus may have changed them. Each load takes a ticket when it is requested and
 * presents it when its reads are done, which settles the order of overlapping loads. Rows are
 * gathered in a local list first, so observers never see half a load.
 */
#include "pages/home_page/home_page_logic.h"

#include <exception>

#include <QPointer>

#include "core/event/event_bus_utils.h"
#include "core/helper/book_helper.h"
#include "core/helper/group_helper.h"
#include "core/utils/task_utils.h"

namespace {

// Static and taking a guard, so that a logic released during the reads is never touched.
QCoro::Task<> loadInto(QPointer<HomePageLogic> logic, quint64 ticket)
{
    QList<ShelfItem> items;
    try {
        const QList<Group> groups = co_await GroupHelper::queryAll();
        const QList<Book> books = co_await BookHelper::queryListByGroupId(QString());
        items.reserve(groups.size() + books.size());
        for (const Group &group : groups)
            items << ShelfItem(group);
        for (const Book &book : books)
            items << ShelfItem(book);
    } catch (const std::exception &e) {
        qWarning("shelf reload failed: %s", e.what());
        co_return;
    }
    // The guard is tested first, since the logic may have been destroyed while the queries were
    // suspended.
    if (logic && logic->reloadOrder().accept(ticket))
        logic->items().assign(std::move(items));
}

} // namespace

HomePageLogic::HomePageLogic(QObject *parent)
    : LogicBase(parent)
{
    TaskUtils::fireAndForget(refreshList(), QStringLiteral("first shelf load"));
}

HomePageLogic::~HomePageLogic()
{
    cancelEventBus();
}

QCoro::Task<> HomePageLogic::refreshList()
{
    return loadInto(QPointer<HomePageLogic>(this), m_reloadOrder.issue());
}

void HomePageLogic::setEventBus()
{
    // A second subscription would start two reloads for each event.
    if (m_subscription)
        return;
    m_subscription = EventBusUtils::eventBus().subscribe(this, [this](const Event &event) {
        if (isReloadEvent(event))
            TaskUtils::fireAndForget(refreshList(), QStringLiteral("shelf reload"));
    });
}

void HomePageLogic::cancelEventBus()
{
    if (m_subscription)
        QObject::disconnect(m_subscription);
    // Clearing the handle lets setEventBus subscribe again later.
    m_subscription = {};
}

bool HomePageLogic::isReloadEvent(const Event &event)
{
    // The test names only the exceptions, so an event type added later causes a reload unless it
    // is listed here.
    return !std::holds_alternative<EventVolumeSort>(event) && !std::holds_alternative<EventArticleSort>(event)
        && !std::holds_alternative<EventMoveToVolume>(event);
}

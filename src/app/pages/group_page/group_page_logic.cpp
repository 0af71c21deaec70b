/*
 * Loads a group and its books, keeps them in observables and reloads them on group and book
 * events. refresh() issues a ticket and hands it to load(), which reads both from the helpers and
 * writes them only if the page still exists and the ticket is accepted. Assigning the books then
 * rebuilds the separate list of shelf items through the changed signal.
 */
#include "pages/group_page/group_page_logic.h"

#include <exception>

#include <QPointer>

#include "core/event/event_bus_utils.h"
#include "core/helper/book_helper.h"
#include "core/helper/group_helper.h"
#include "core/utils/task_utils.h"
#include "widgets/ov_dialog/dialog_utils.h"
#include "widgets/ov_dialog/ov_blur_dialog.h"
#include "widgets/ov_navigator/ov_navigator.h"

namespace {

constexpr qreal blurSigma = 5;

QCoro::Task<> load(QPointer<GroupPageLogic> page, QString groupId, quint64 ticket)
{
    try {
        const std::optional<Group> group = co_await GroupHelper::queryById(groupId);
        // The page may be destroyed while a query is suspended, so the pointer is checked after
        // each wait before it is used.
        if (!page)
            co_return;
        const QList<Book> books = co_await BookHelper::queryListByGroupId(groupId);
        if (!page || !page->reloadOrder().accept(ticket))
            co_return;
        if (group)
            page->group().set(*group);
        page->books().assign(books);
    } catch (const std::exception &e) {
        qWarning("group page reload failed: %s", e.what());
    }
}

} // namespace

GroupPageLogic::GroupPageLogic(Observable<Group> *group, QWidget *parent)
    : OvStatefulView(parent)
    , m_group(group)
{
    // Parenting the observable to the page ties its lifetime to the page's.
    m_group->setParent(this);
    // Connected before the first refresh, so that load also fills the shelf items. Each change of
    // the books replaces the whole list, including an order left by a drag.
    connect(&m_books, &ObservableBase::changed, this, [this] {
        QList<ShelfItem> items;
        for (const Book &book : m_books.value())
            items << ShelfItem(book);
        m_shelfItems.assign(std::move(items));
    });
    TaskUtils::fireAndForget(refresh(), QStringLiteral("group page load"));
    m_eventBus = EventBusUtils::eventBus().subscribe(this, [this](const Event &event) { initEventBus(event); });
}

GroupPageLogic::~GroupPageLogic()
{
    cancelEventBus();
}

QCoro::Task<> GroupPageLogic::show()
{
    QPointer<GroupPageLogic> self(this);
    co_await OvBlurDialog::showBlurPopup(
        DialogUtils::navigator(), [self]() -> QWidget * { return self; }, blurSigma);
}

QCoro::Task<> GroupPageLogic::refresh()
{
    // The ticket is taken at the call, before any query waits, so tickets follow the order of the
    // requests and not that of the answers.
    return load(QPointer<GroupPageLogic>(this), m_group->value().id, m_reloadOrder.issue());
}

bool GroupPageLogic::isRefreshEvent(const Event &event)
{
    return std::holds_alternative<EventGroupAdd>(event) || std::holds_alternative<EventGroupUpdate>(event)
        || std::holds_alternative<EventGroupDelete>(event) || std::holds_alternative<EventGroupSort>(event)
        || std::holds_alternative<EventBookAdd>(event) || std::holds_alternative<EventBookUpdate>(event)
        || std::holds_alternative<EventBookDelete>(event) || std::holds_alternative<EventBookSort>(event);
}

void GroupPageLogic::initEventBus(const Event &event)
{
    if (isRefreshEvent(event))
        TaskUtils::fireAndForget(refresh(), QStringLiteral("group page reload"));
}

void GroupPageLogic::onDispose()
{
    cancelEventBus();
}

void GroupPageLogic::cancelEventBus()
{
    if (m_eventBus)
        QObject::disconnect(m_eventBus);
    // Resetting the handle makes isSubscribed() false and lets the destructor call this again
    // after onDispose without effect.
    m_eventBus = {};
}

/*
 * Fills three counters from StatHelper queries, on init, on show and after a sync event. Each
 * trigger starts initStat() without waiting, so the observables change later, from the resumed
 * coroutine. One connection handle holds the event subscription, and the destructor drops it.
 */
#include "pages/mine_page/mine_page_logic.h"

#include <QPointer>

#include "core/event/event_bus_utils.h"
#include "core/helper/stat_helper.h"
#include "core/user/user_utils.h"
#include "core/utils/task_utils.h"

MinePageLogic::MinePageLogic(QObject *parent)
    : LogicBase(parent)
{ }

MinePageLogic::~MinePageLogic()
{
    cancelEventBus();
}

void MinePageLogic::onInit()
{
    TaskUtils::fireAndForget(initStat(), QStringLiteral("personal page counters"));
    LogicBase::onInit();
}

QCoro::Task<> MinePageLogic::initStat()
{
    // The logic can be deleted while a query is suspended, so this guard is tested after every
    // co_await before a member is touched.
    const QPointer<MinePageLogic> self(this);
    const qint64 books = co_await StatHelper::queryBookCount();
    if (!self)
        co_return;
    m_bookCount.set(books);
    const qint64 chapters = co_await StatHelper::queryChapterCount();
    if (!self)
        co_return;
    m_chapterCount.set(chapters);
    const qint64 words = co_await StatHelper::queryWordCount();
    if (!self)
        co_return;
    m_wordCount.set(words);
}

void MinePageLogic::onShow()
{
    TaskUtils::fireAndForget(UserUtils::refreshUser(), QStringLiteral("refresh user"));
    TaskUtils::fireAndForget(initStat(), QStringLiteral("personal page counters"));
}

void MinePageLogic::setEventBus()
{
    // Dropping the old connection first keeps a repeated call from counting twice per event.
    cancelEventBus();
    m_subscription = EventBusUtils::eventBus().subscribe<EventSyncSuccess>(this, [this](const EventSyncSuccess &) {
        TaskUtils::fireAndForget(initStat(), QStringLiteral("personal page counters"));
    });
}

void MinePageLogic::cancelEventBus()
{
    if (m_subscription)
        QObject::disconnect(m_subscription);
    m_subscription = {};
}

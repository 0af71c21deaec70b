/*
 * Every load takes a ticket first, queries the range chosen at that moment and publishes its bean
 * only if the ticket is still accepted when the query returns.
 */
#include "pages/stat_page/stat_page_logic.h"

#include <QPointer>

#include "core/helper/stat_helper.h"
#include "core/utils/task_utils.h"

StatPageLogic::StatPageLogic(QObject *parent)
    : QObject(parent)
{
    TaskUtils::fireAndForget(loadData(), QStringLiteral("load the word statistics"));
}

QCoro::Task<> StatPageLogic::loadData()
{
    // The page may be closed during the query, so self is tested before any member is touched
    // after co_await.
    QPointer<StatPageLogic> self(this);
    const quint64 ticket = m_order.issue();
    StatBean bean = co_await StatHelper::queryWordStat(m_days.value());
    if (self && self->m_order.accept(ticket))
        self->m_statBean.set(std::move(bean));
}

void StatPageLogic::chooseDays(Days days)
{
    m_days.set(days);
    TaskUtils::fireAndForget(loadData(), QStringLiteral("load the word statistics"));
}

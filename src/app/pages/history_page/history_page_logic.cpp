/*
 * Holds the version list of one chapter and reloads it at creation, after a snapshot of that
 * chapter and after a deletion. All three go through loadData(), whose tickets decide which of
 * several overlapping results is kept. Restoring works on the open editor tab and leaves the list
 * alone.
 */
#include "pages/history_page/history_page_logic.h"

#include "core/helper/history_helper.h"
#include "core/helper/history_notifier.h"
#include "core/logic/logic_utils.h"
#include "core/ui/ui_bridge.h"
#include "core/utils/task_utils.h"
#include "pages/book_page/book_logic.h"
#include "pages/book_page/tag_logic.h"

HistoryPageLogic::HistoryPageLogic(QString articleId, QObject *parent)
    : QObject(parent)
    , m_bookLogic(LogicUtils::find<BookLogic>())
    , m_articleId(std::move(articleId))
{
    connect(&HistoryNotifier::instance(), &HistoryNotifier::snapshotTaken, this, [this](const QString &id) {
        if (id == m_articleId)
            TaskUtils::fireAndForget(loadData(), QStringLiteral("reload a chapter's versions"));
    });
    TaskUtils::fireAndForget(loadData(), QStringLiteral("load a chapter's versions"));
}

QCoro::Task<> HistoryPageLogic::loadData()
{
    QPointer<HistoryPageLogic> self(this);
    const quint64 ticket = m_order.issue();
    QList<History> versions = co_await HistoryHelper::queryList(m_articleId);
    if (self && self->m_order.accept(ticket))
        self->m_versions.assign(std::move(versions));
}

void HistoryPageLogic::recovery(const QString &text)
{
    if (!m_bookLogic)
        return;
    TagLogic *tab = m_bookLogic->curTagLogic().value();
    // The user may have switched chapters since the list was opened, and the text must not land in
    // another one.
    if (!tab || tab->articleId() != m_articleId)
        return;
    tab->setText(OvTextValue{text});
    UiBridge::toast(QStringLiteral("恢复成功"));
}

QCoro::Task<> HistoryPageLogic::remove(History version)
{
    QPointer<HistoryPageLogic> self(this);
    co_await HistoryHelper::remove(version);
    // The list is read again after the deletion rather than edited in place, provided this object
    // still exists.
    if (self)
        co_await self->loadData();
}

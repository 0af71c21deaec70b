/*
 * Edits a private copy of a list of books or groups and hands it to a store function when the user
 * confirms. The start functions read the rows, wrap them as sort items and open the page with the
 * matching store. Drops in the list widget come back to the page, which moves the item in the
 * copy. Confirming sets a flag and passes the store and the items to a static coroutine, so saving
 * does not depend on the page staying alive.
 */
#include "pages/sort_page/sort_page.h"

#include <QVBoxLayout>

#include "core/helper/book_helper.h"
#include "core/helper/group_helper.h"
#include "core/sync/sync_utils.h"
#include "core/ui/ui_bridge.h"
#include "core/utils/task_utils.h"
#include "pages/sort_page/sort_list.h"
#include "widgets/ov_dialog/dialog_utils.h"
#include "widgets/ov_divider/ov_divider.h"
#include "widgets/ov_navigator/app.h"
#include "widgets/ov_navigator/navigator_key.h"
#include "widgets/ov_navigator/ov_navigator.h"
#include "widgets/ov_page/ov_page.h"
#include "widgets/ov_title_bar/ov_title_bar.h"
#include "widgets/ov_title_bar/ov_title_bar_icon_menu.h"
#include "widgets/ov_title_bar/ov_title_bar_text_menu.h"

namespace {

// Picks out the rows of one kind in their order; items of the other kind are dropped.
template <typename Row> QList<Row> rowsOf(const QList<SortItem> &items)
{
    QList<Row> rows;
    for (const SortItem &item : items) {
        if (const Row *row = std::get_if<Row>(&item))
            rows << *row;
    }
    return rows;
}

template <typename Row> QList<SortItem> itemsOf(const QList<Row> &rows)
{
    QList<SortItem> items;
    for (const Row &row : rows)
        items << SortItem(row);
    return items;
}

// Takes the items by value so that they live in the coroutine while it waits. If the sort throws,
// the sync call is not reached.
QCoro::Task<> storeBooks(QList<SortItem> items)
{
    co_await BookHelper::sort(rowsOf<Book>(items));
    SyncUtils::modifySync(true);
}

QCoro::Task<> storeGroups(QList<SortItem> items)
{
    co_await GroupHelper::sort(rowsOf<Group>(items));
    SyncUtils::modifySync(true);
}

} // namespace

SortPage::SortPage(OnDone onDone, QList<SortItem> items, QWidget *parent)
    : OvStatefulView(parent)
    , m_onDone(std::move(onDone))
{
    setObjectName(QStringLiteral("sortPage"));
    m_items.assign(std::move(items));
}

SortList *SortPage::list() const
{
    return m_list;
}

// Taking the row out shifts the gaps after it down by one: from 1 into gap 4 ends at 3, from 3
// into gap 1 ends at 1. The gaps on both sides of a row, 2 and 3 for row 2, give its own index.
qsizetype SortPage::targetIndex(qsizetype oldIndex, qsizetype newIndex)
{
    return oldIndex < newIndex ? newIndex - 1 : newIndex;
}

void SortPage::reorder(qsizetype oldIndex, qsizetype newIndex)
{
    const qsizetype count = m_items.size();
    // A gap may equal the count, meaning after the last row; an index may not.
    if (oldIndex < 0 || oldIndex >= count || newIndex < 0 || newIndex > count)
        return;
    const qsizetype to = targetIndex(oldIndex, newIndex);
    if (to != oldIndex)
        m_items.move(oldIndex, to);
}

QCoro::Task<> SortPage::confirm()
{
    // A second press during a store gets a task that is already complete.
    if (m_saving || !m_onDone)
        return []() -> QCoro::Task<> { co_return; }();
    m_saving = true;
    return finish(QPointer<SortPage>(this), m_onDone, m_items.value());
}

QCoro::Task<> SortPage::finish(QPointer<SortPage> page, OnDone onDone, QList<SortItem> items)
{
    try {
        co_await onDone(std::move(items));
    } catch (...) {
        // Lets the user try again. After a success the flag stays set, so a further press on the
        // closing page stores nothing.
        if (page)
            page->m_saving = false;
        throw;
    }
    // The page may have gone during the store; the order is stored, but there is no toast and no
    // route to leave.
    if (!page)
        co_return;
    UiBridge::toast(QStringLiteral("排序完成"));
    OvNavigator::back(page);
}

QWidget *SortPage::onBuild()
{
    QPointer<SortPage> self(this);
    auto *done = new OvTitleBarTextMenu(
        QStringLiteral("完成"),
        [self] {
            if (self)
                TaskUtils::fireAndForget(self->confirm(), QStringLiteral("store the sort order"));
        },
        false);
    done->setObjectName(QStringLiteral("sortPageDone"));

    auto *header = new QWidget;
    header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *column = new QVBoxLayout(header);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new OvTitleBar(QStringLiteral("排序"), {.noBorder = true, .actions = {done}}));
    column->addWidget(new OvDivider({.height = 0.5}));

    m_list = new SortList(m_items, [self](qsizetype oldIndex, qsizetype newIndex) {
        if (self)
            self->reorder(oldIndex, newIndex);
    });
    return new OvPage(m_list, {.header = header});
}

QCoro::Task<> SortPage::open(QList<SortItem> items, OnDone onDone)
{
    // Without a navigator the task completes at once and no page is opened.
    OvNavigator *navigator = App::navigatorKey()->currentState();
    if (!navigator)
        co_return;
    OvRoute *route = navigator->pushPage(new SortPage(std::move(onDone), std::move(items)));
    co_await DialogUtils::closed(route);
}

QCoro::Task<> SortPage::startByBooks(QString groupId)
{
    const QList<Book> books = co_await BookHelper::queryListByGroupId(groupId);
    co_await open(itemsOf(books), &storeBooks);
}

QCoro::Task<> SortPage::startByGroups()
{
    const QList<Group> groups = co_await GroupHelper::queryAll();
    co_await open(itemsOf(groups), &storeGroups);
}

#pragma once

#include <QMetaObject>

#include <qcoro/qcorotask.h>

#include "core/database/book/book.h"
#include "core/database/group/group.h"
#include "core/event/events.h"
#include "core/utils/observable.h"
#include "core/utils/reload_order.h"
#include "pages/home_page/shelf_item.h"
#include "widgets/ov_view/ov_stateful_view.h"

// The state of the group page, which is its own logic: the group, its books, and the subscription that keeps
// them fresh while the page is open.
class GroupPageLogic : public OvStatefulView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GroupPageLogic)

public:
    // Takes the observable over. Starts the first load and follows the events of groups and books.
    explicit GroupPageLogic(Observable<Group> *group, QWidget *parent = nullptr);
    ~GroupPageLogic() override;

    Observable<Group> &group() { return *m_group; }
    ObservableList<Book> &books() { return m_books; }
    // The books as the grid shows them (the drag reorders this list, not books).
    ObservableList<ShelfItem> &shelfItems() { return m_shelfItems; }
    bool isSubscribed() const { return bool(m_eventBus); }

    // Shows the page over the blurred window; completes when it closes.
    QCoro::Task<> show();
    // Reads the group again (kept when it cannot be read) and its books, and applies both together. Of
    // overlapping loads the one issued last wins: a load that completes after a later one was applied is dropped.
    QCoro::Task<> refresh();
    void initEventBus(const Event &event);

    static bool isRefreshEvent(const Event &event);

    ReloadOrder &reloadOrder() { return m_reloadOrder; }

protected:
    void onDispose() override;

private:
    void cancelEventBus();

    Observable<Group> *m_group;
    ObservableList<Book> m_books;
    ObservableList<ShelfItem> m_shelfItems;
    ReloadOrder m_reloadOrder;
    QMetaObject::Connection m_eventBus;
};

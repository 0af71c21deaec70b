#pragma once

#include <QMetaObject>

#include <qcoro/qcorotask.h>

#include "core/event/events.h"
#include "core/logic/logic_base.h"
#include "core/utils/observable.h"
#include "core/utils/reload_order.h"
#include "pages/home_page/shelf_item.h"

// The shelf's list: every group in its stored order, then the books outside every group (those whose group is
// gone last). Made and registered for the program's lifetime by the shelf page; it loads once when made and again
// on every data change while subscribed.
class HomePageLogic final : public LogicBase
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HomePageLogic)

public:
    // Starts the first load without waiting for it.
    explicit HomePageLogic(QObject *parent = nullptr);
    ~HomePageLogic() override;

    ObservableList<ShelfItem> &items() { return m_items; }
    bool isSubscribed() const { return bool(m_subscription); }

    // Reads the groups, then the books outside groups, and replaces the whole list in one step. Of overlapping
    // loads the one issued last wins: a load that completes after a later one was shown is dropped. A failed
    // load leaves the list as it was.
    QCoro::Task<> refreshList();

    // Follows every data change that the shelf shows (the shelf page calls it when it starts).
    void setEventBus();
    void cancelEventBus();

    // Whether the event changes what the shelf shows (counts included).
    static bool isReloadEvent(const Event &event);

    ReloadOrder &reloadOrder() { return m_reloadOrder; }

private:
    ObservableList<ShelfItem> m_items;
    ReloadOrder m_reloadOrder;
    QMetaObject::Connection m_subscription;
};

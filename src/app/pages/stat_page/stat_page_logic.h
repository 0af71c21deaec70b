#pragma once

#include <QObject>

#include <qcoro/qcorotask.h>

#include "core/database/stat/stat_bean.h"
#include "core/utils/observable.h"
#include "core/utils/reload_order.h"

// The state of the statistics dialog: the range chosen and the figures of it. Of overlapping loads only the one
// started last is shown, so a slow load of an earlier range never replaces the figures of the range chosen last.
// Owned by its page. GUI thread.
class StatPageLogic final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StatPageLogic)

public:
    // Starts the first load.
    explicit StatPageLogic(QObject *parent = nullptr);

    Observable<StatBean> &statBean() { return m_statBean; }
    Observable<Days> &days() { return m_days; }

    QCoro::Task<> loadData();
    // Chooses the range and loads it without waiting.
    void chooseDays(Days days);

private:
    Observable<StatBean> m_statBean;
    Observable<Days> m_days{Days::day7};
    ReloadOrder m_order;
};

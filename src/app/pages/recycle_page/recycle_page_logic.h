#pragma once

#include <QList>

#include <qcoro/qcorotask.h>

#include "core/database/recycle/recycle.h"
#include "core/logic/logic_base.h"
#include "core/utils/observable.h"
#include "core/utils/reload_order.h"

class QWidget;

// The state of the recycle bin: the rows shown (newest first) and the rows selected. Made and registered by type by
// the bin's page; loads at once, and again whenever the core says the bin may have changed (deletes, syncs).
class RecyclePageLogic final : public LogicBase
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RecyclePageLogic)

public:
    explicit RecyclePageLogic(QObject *parent = nullptr);

    ObservableList<Recycle> &list() { return m_list; }
    ObservableList<Recycle> &selection() { return m_selection; }

    bool isChecked(const Recycle &row) const;
    // False for an empty list; otherwise whether every listed row is selected.
    bool isCheckedAll() const;

    // Reloads the registered bin without waiting; does nothing while there is none.
    static void refreshData();
    // Asks, then empties the whole bin (rows of every age); with no bin registered it only asks.
    static void showClearDialog();

    // Reads the bin again and empties the selection. Of overlapping reloads the one issued last is shown.
    QCoro::Task<> initList();
    void checkRecycle(const Recycle &row);
    void checkOnlyRecycle(const Recycle &row);
    void toggleCheckAll();

    void showDeleteDialog();
    // Deletes the selected rows for good, reloads and asks for a sync. A second call while one runs does nothing.
    QCoro::Task<> deleteCheckedRecycles();
    // Opens the restore dialog on the rows selected now; context finds the window.
    void showRecoveryDialog();
    void showPreviewDialog(const Recycle &row);
    void showItemPopup(const QWidget *context, QPoint position, const Recycle &row);

private:
    ObservableList<Recycle> m_list;
    ObservableList<Recycle> m_selection;
    ReloadOrder m_reloadOrder;
    bool m_deleting = false;
};

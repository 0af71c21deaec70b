#pragma once

#include <functional>

#include <QList>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include "core/utils/observable.h"
#include "pages/sort_page/sort_item.h"
#include "widgets/ov_view/ov_stateful_view.h"

class SortList;

// A full-window page that lists books or groups as plain rows, lets the user move rows by their handles and
// stores the new order only on "完成"; going back stores nothing. The list is a copy read when the page opened:
// "完成" writes its order over anything changed meanwhile (rows deleted meanwhile stay deleted, see the sort
// operations).
class SortPage final : public OvStatefulView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SortPage)

public:
    // Stores the order of the rows it is given. Throws what the store throws.
    using OnDone = std::function<QCoro::Task<>(QList<SortItem>)>;

    SortPage(OnDone onDone, QList<SortItem> items, QWidget *parent = nullptr);

    const ObservableList<SortItem> &sortItems() const { return m_items; }
    SortList *list() const;
    bool isSaving() const { return m_saving; }

    // Where a row dropped from oldIndex into the gap newIndex (0 .. count, counted before the row was taken out)
    // ends up.
    static qsizetype targetIndex(qsizetype oldIndex, qsizetype newIndex);
    // Moves the row in the shown list; nothing is stored.
    void reorder(qsizetype oldIndex, qsizetype newIndex);
    // "完成": stores the order shown, then the toast "排序完成" and back one route. Ignored while a store runs.
    // Completes when done; on a failed store the page stays open and the task throws.
    QCoro::Task<> confirm();

    // The books of the group ("" for the shelf, with the books whose group is gone), or all groups, on a new sort
    // page. Complete when the page has closed; a failed read opens nothing and throws.
    static QCoro::Task<> startByBooks(QString groupId);
    static QCoro::Task<> startByGroups();

protected:
    QWidget *onBuild() override;

private:
    static QCoro::Task<> open(QList<SortItem> items, OnDone onDone);
    static QCoro::Task<> finish(QPointer<SortPage> page, OnDone onDone, QList<SortItem> items);

    OnDone m_onDone;
    ObservableList<SortItem> m_items;
    QPointer<SortList> m_list;
    bool m_saving = false;
};

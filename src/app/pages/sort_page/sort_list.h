#pragma once

#include <functional>
#include <optional>

#include <QHash>
#include <QPoint>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>

#include "core/utils/observable.h"
#include "pages/sort_page/sort_item.h"

struct OvDragData;
class SortRow;
class QVBoxLayout;

// The reorderable list of the sort page: one SortRow per item, in the items' order, 10 of free space under the
// last. Only a row's handle starts a drag (the kit's drag engine, so nothing outside the window takes part);
// while dragging, the row stays dimmed in place, its raised picture follows the pointer, a line shows where it
// would land and the list scrolls when the pointer nears its top or bottom edge. A drop reports the row's index
// and the gap it was dropped in (0 before the first row .. count after the last); the list changes nothing
// itself and follows the items when they change.
class SortList final : public QScrollArea
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SortList)

public:
    static constexpr int bottomSpace = 10;
    static constexpr int indicatorHeight = 2;
    static constexpr int edgeZone = 40;
    static constexpr int edgeStep = 8;

    using OnReorder = std::function<void(qsizetype oldIndex, qsizetype newIndex)>;

    SortList(const ObservableList<SortItem> &items, OnReorder onReorder, QWidget *parent = nullptr);
    ~SortList() override;

    // The rows in the order shown.
    QList<SortRow *> rows() const;
    SortRow *rowOf(const QString &id) const;
    // The gap a row dropped at the point (in this widget's coordinates) goes into.
    qsizetype gapAt(QPoint position) const;
    // The gap the dragged row would go into now; none outside a drag or over no gap.
    std::optional<qsizetype> pendingGap() const { return m_gap; }
    QWidget *indicator() const { return m_indicator; }

private:
    void syncRows();
    SortRow *makeRow(const SortItem &item);
    bool accepts(const OvDragData &data) const;
    void dragMovedTo(QPoint position);
    void dropAt(const OvDragData &data, QPoint position);
    void endDrag();
    void scrollTick();
    int gapY(qsizetype gap) const;

    const ObservableList<SortItem> &m_items;
    OnReorder m_onReorder;
    QWidget *m_content = nullptr;
    QVBoxLayout *m_layout = nullptr;
    QWidget *m_indicator = nullptr;
    QHash<QString, QPointer<SortRow>> m_rows;
    QList<QPointer<SortRow>> m_order;
    std::optional<qsizetype> m_gap;
    QPoint m_lastPosition;
    QTimer m_edgeScroll;
};

#pragma once

#include <QHash>
#include <QPointer>
#include <QWidget>

#include "core/utils/observable.h"
#include "pages/home_page/shelf_item.h"
#include "pages/home_page/shelf_press_area.h"

class GridShelf;
class QScrollArea;

// One cell of the grid: a book (cover, title, author line) or a group (tile, name, book count). It is a drag
// source carrying its row and a drop target for any shelf row; while its row is dragged it is drawn empty but
// keeps its place.
class GridShelfCell final : public ShelfPressArea
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GridShelfCell)

public:
    GridShelfCell(ShelfItem item, qreal scale, GridShelf *grid, QWidget *parent);

    const ShelfItem &item() const { return m_item; }
    QString id() const { return ShelfItems::idOf(m_item); }
    bool isGhost() const { return m_ghost; }
    // The height the cell needs at the width.
    int heightFor(int width) const;
    // The list it belongs to was reloaded with this cell's row unchanged: counts drawn from other rows (a
    // book's chapters and words) may have changed.
    void markCountsStale();

protected:
    void onTap(QPoint position) override;
    void onRightClick(QPoint globalPosition) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Lines
    {
        QString first;
        QString second;
    };
    Lines lines() const;
    void followDrag();

    ShelfItem m_item;
    qreal m_scale;
    QPointer<GridShelf> m_grid;
    QWidget *m_cover = nullptr;
    bool m_ghost = false;
};

// The grid mode of the shelf over a list of rows (the shelf's, or a group page's books): as many columns as keep
// every cell within 210 scaled x scale, books ordered and moved into groups by dragging. Cells are kept by row id,
// so a cell survives a change of order (a drag in progress included).
class GridShelf final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GridShelf)

public:
    GridShelf(ObservableList<ShelfItem> *items, qreal scale, QWidget *parent = nullptr);

    qreal scale() const { return m_scale; }
    ObservableList<ShelfItem> *items() const { return m_items; }
    GridShelfCell *cellOf(const QString &id) const { return m_cells.value(id); }
    QScrollArea *scrollArea() const { return m_scroll; }

    // The number of columns for a grid of that width (margins included).
    static int columnCount(int width, qreal scale);
    // The width of each cell at that grid width.
    static qreal cellWidth(int width, qreal scale);

    // For the cells' drag and drop.
    void dragEntered(const QString &targetId);
    void dragMoved(const QString &targetId);
    void dragLeft();
    void dropped(const QString &targetId);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void syncCells();
    void relayout();

    QPointer<ObservableList<ShelfItem>> m_items;
    qreal m_scale;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_canvas = nullptr;
    QHash<QString, GridShelfCell *> m_cells;
};

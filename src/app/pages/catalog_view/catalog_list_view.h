#pragma once

#include <optional>

#include <QAbstractScrollArea>
#include <QList>
#include <QMetaObject>
#include <QPoint>
#include <QPointer>

#include "core/beans/ov_node.h"
#include "pages/catalog_view/scroll_controller.h"
#include "widgets/ov_theme/ov_base_theme.h"

class GroupListLogic;
class CatalogDragFeedback;

// The rows of one catalogue list, painted: every row exactly 32 px high, only the visible ones drawn, 30 px of
// space after the last. A tap, a right click (on release) and a drag act on the row under the pointer; a right
// click below the rows is left to the catalogue around the list. Follows the tree, the order setting, the
// selected tab, the drag and each row's data by itself.
class CatalogListView final : public QAbstractScrollArea, public ScrollPosition
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CatalogListView)

public:
    static constexpr int rowHeight = 32;
    static constexpr int bottomSpace = 30;

    explicit CatalogListView(GroupListLogic *logic, QWidget *parent = nullptr);
    ~CatalogListView() override;

    GroupListLogic *logic() const { return m_logic; }
    const QList<OvNode> &rows() const { return m_rows; }
    // The row at a point of the viewport, or -1.
    int rowAt(QPoint viewportPos) const;
    QRect rowRect(int row) const;

    double pixels() const override;
    double viewportDimension() const override;
    void animateTo(double offset, int durationMs) override;

Q_SIGNALS:
    // A right click (on release) below the rows, for the catalogue's own menu.
    void freeAreaContextMenu(QPoint globalPos);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void reloadRows();
    void updateScrollRange();
    void setHovered(int row);
    void startDrag(QPoint viewportPos);
    void moveDrag(QPoint viewportPos);
    void finishDrag(QPoint viewportPos);

    GroupListLogic *m_logic = nullptr;
    QList<OvNode> m_rows;
    QList<QMetaObject::Connection> m_rowConnections;
    int m_hovered = -1;
    int m_pressed = -1;
    QPoint m_pressPos;
    bool m_dragging = false;
    bool m_attached = false;
    QPointer<CatalogDragFeedback> m_feedback;
};

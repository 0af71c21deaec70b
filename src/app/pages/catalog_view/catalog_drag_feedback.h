#pragma once

#include <QWidget>

#include "core/beans/ov_node.h"

// The copy of a dragged catalogue row that follows the pointer on a raised surface, in the drag layer above
// every route. Takes no pointer events.
class CatalogDragFeedback final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CatalogDragFeedback)

public:
    // Placed in the drag layer of the navigator of context (or over context's window without one).
    static CatalogDragFeedback *create(const QWidget *context, const OvNode &node, int width);

    // Puts the row's top-left corner at the pointer, shifted 20 px to the right.
    void followPointer(QPoint globalPos);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    CatalogDragFeedback(const OvNode &node, QWidget *parent);

    OvNode m_node;
};

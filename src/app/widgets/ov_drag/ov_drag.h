#pragma once

#include <QPointer>
#include <QWidget>

class OvDragSource;

// The handle by which a side panel is resized: shows the column-resize cursor, reports every movement of a drag
// and double clicks (which start no drag). While a drag lasts, one layer over the whole window keeps the
// resize cursor and hides the hover effects of the views below; it goes when the drag ends or when it is clicked.
class OvDrag final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OvDrag)

public:
    // The child is the handle's visible area (the editing screen passes a transparent box 7 wide).
    explicit OvDrag(QWidget *child = nullptr, QWidget *parent = nullptr);

    // The program-wide layer: shown over the window of the context, at most one at a time.
    static void showOverlayEntry(const QWidget *context);
    static void removeOverlayEntry();
    static QWidget *overlayEntry();

Q_SIGNALS:
    // The pointer moved by delta during a drag (the editing screen uses the horizontal part).
    void dragUpdated(const QPointF &delta);
    void doubleTapped();

private:
    OvDragSource *m_source;
};

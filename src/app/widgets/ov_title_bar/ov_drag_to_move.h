#pragma once

#include <QObject>
#include <QPointF>

class QWidget;

// Makes a drawn area move the window: a press on the area itself (not on a control in it) followed by a drag past the
// drag distance starts the window manager's move, a double click maximises or restores. The move waits for the drag
// because the window manager takes the pointer once it moves the window, and a second click would never arrive.
// Lives as a child of the area.
class OvDragToMove final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OvDragToMove)

public:
    explicit OvDragToMove(QWidget *area);

    // Counts the moves asked for, for tests (an offscreen window cannot be moved).
    static int moveRequests();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_area;
    bool m_pressed = false;
    QPointF m_pressedAt;
};

#pragma once

#include <QPoint>
#include <QTimer>
#include <QWidget>

// The base of the shelves' cells and rows: a tap (press and release without moving away), a long press
// (500 ms) and a right click (on release), also when they land on a child that leaves pointer presses to it.
class ShelfPressArea : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ShelfPressArea)

public:
    static constexpr int longPressMs = 500;

    explicit ShelfPressArea(QWidget *parent = nullptr);

protected:
    // position: in this widget's coordinates.
    // Where the last left press landed, in global coordinates.
    QPoint pressGlobal() const { return m_pressGlobal; }

    virtual void onTap(QPoint position) { Q_UNUSED(position) }
    virtual bool hasLongPress() const { return false; }
    virtual void onLongPress() { }
    virtual void onRightClick(QPoint globalPosition) { Q_UNUSED(globalPosition) }

    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QTimer m_longPress;
    QPoint m_pressAt;
    QPoint m_pressGlobal;
    bool m_pressed = false;
    bool m_rightPressed = false;
};

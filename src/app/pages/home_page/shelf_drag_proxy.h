#pragma once

#include <QPixmap>
#include <QPoint>
#include <QVariantAnimation>
#include <QWidget>

// What floats under the pointer while a grid cell is dragged: a picture of the cell, held where it was grabbed,
// shrinking to 70 % over 200 ms while a book is over a group and growing back when it leaves.
class ShelfDragProxy final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ShelfDragProxy)

public:
    static constexpr qreal groupScale = 0.7;
    static constexpr int animationMs = 200;

    ShelfDragProxy(QPixmap picture, QPoint hotSpot, QWidget *parent = nullptr);

    qreal currentScale() const { return m_scale; }
    qreal targetScale() const { return m_target; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void follow(bool toGroup);

    QPixmap m_picture;
    QPoint m_hotSpot;
    qreal m_scale = 1;
    qreal m_target = 1;
    QVariantAnimation m_animation;
};

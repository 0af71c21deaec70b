#pragma once

#include <QImage>
#include <QRectF>
#include <QWidget>

// Shows a picture fitted into the area with a movable crop frame of a fixed aspect ratio: dragging inside the
// frame moves it, dragging its lower-right handle resizes it; it always stays inside the picture.
class CropArea final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CropArea)

public:
    static constexpr int handleSize = 16;
    static constexpr qreal minimumFramePx = 24;
    static constexpr qreal topRadius = 10;

    CropArea(QImage picture, int ratioWidth, int ratioHeight, QWidget *parent = nullptr);

    // The frame in the picture's own pixels.
    QRect frame() const;
    // Where the frame is drawn, in this widget's coordinates.
    QRectF frameOnScreen() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    enum class Drag
    {
        None,
        Move,
        Resize
    };

    // The rectangle the picture is drawn into, and its scale from picture to screen.
    QRectF pictureOnScreen() const;
    qreal scale() const;
    QRectF handleOnScreen() const;
    void moveBy(const QPointF &pictureDelta);
    void resizeTo(const QPointF &pictureCorner);

    QImage m_picture;
    qreal m_ratio;
    QRectF m_frame;
    Drag m_drag = Drag::None;
    QPointF m_last;
};

/*
 * Shows a picture scaled to fit and lets the mouse move or resize a crop frame over it. The frame
 * is kept in picture pixels, and painting and hit tests convert it to widget coordinates, so
 * resizing the widget does not change the crop. A press chooses the kind of drag, each move
 * converts the pointer back to picture pixels and applies it within the picture's bounds, and the
 * release ends the drag.
 */
#include "widgets/ov_crop/crop_area.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "core/utils/image_pick_utils.h"

CropArea::CropArea(QImage picture, int ratioWidth, int ratioHeight, QWidget *parent)
    : QWidget(parent)
    , m_picture(std::move(picture))
    , m_ratio(ratioHeight > 0 ? qreal(ratioWidth) / ratioHeight : 1.0)
    , m_frame(ImagePickUtils::initialFrame(m_picture.size(), ratioWidth, ratioHeight))
{
    setObjectName(QStringLiteral("cropArea"));
    // Moves must arrive with no button held too, or the cursor would not change over the frame and
    // the handle.
    setMouseTracking(true);
}

QRect CropArea::frame() const
{
    // Rounds outwards, so left 10.4 and right 50.2 become 10 and 51; the intersection keeps the
    // result inside the picture.
    return m_frame.toAlignedRect().intersected(m_picture.rect());
}

QRectF CropArea::pictureOnScreen() const
{
    if (m_picture.isNull())
        return QRectF();
    // A picture of 800 by 400 in an area of 400 by 400 is drawn 400 by 200 with its top at 100,
    // which makes scale() 0.5.
    const QSizeF fitted = QSizeF(m_picture.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
    return QRectF(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
}

qreal CropArea::scale() const
{
    return m_picture.isNull() ? 1.0 : pictureOnScreen().width() / m_picture.width();
}

QRectF CropArea::frameOnScreen() const
{
    const QRectF area = pictureOnScreen();
    const qreal s = scale();
    return QRectF(area.topLeft() + m_frame.topLeft() * s, m_frame.size() * s);
}

QRectF CropArea::handleOnScreen() const
{
    const QRectF f = frameOnScreen();
    // The target is 24 pixels square and reaches 8 beyond the frame's corner, so the handle can
    // also be caught from just outside.
    return QRectF(f.bottomRight() - QPointF(handleSize, handleSize), QSizeF(handleSize, handleSize) * 1.5);
}

void CropArea::moveBy(const QPointF &delta)
{
    QRectF moved = m_frame.translated(delta);
    const QRectF bounds(QPointF(0, 0), QSizeF(m_picture.size()));
    // The frame is pushed back, not cut, so its size holds: 300 wide at 450 in a picture of 800,
    // moved by 100, it ends at 500.
    if (moved.left() < bounds.left())
        moved.moveLeft(bounds.left());
    if (moved.top() < bounds.top())
        moved.moveTop(bounds.top());
    if (moved.right() > bounds.right())
        moved.moveRight(bounds.right());
    if (moved.bottom() > bounds.bottom())
        moved.moveBottom(bounds.bottom());
    m_frame = moved;
}

void CropArea::resizeTo(const QPointF &corner)
{
    // The width follows the pointer; the height follows the ratio; both stay inside the picture.
    qreal w = qMax(corner.x() - m_frame.left(), minimumFramePx);
    // Applied after the minimum, so close to the right edge the frame may become narrower than
    // minimumFramePx.
    w = qMin(w, m_picture.width() - m_frame.left());
    qreal h = w / m_ratio;
    // At ratio 1, with the top at 200 in a picture 400 high, a width of 400 would need a height of
    // 400; both shrink to 200.
    if (m_frame.top() + h > m_picture.height()) {
        h = m_picture.height() - m_frame.top();
        w = h * m_ratio;
    }
    m_frame.setSize(QSizeF(w, h));
}

void CropArea::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    // The picture on a dark ground, so that its edges show; the top corners follow the dialog's.
    QPainterPath clip;
    // The shape runs topRadius past the bottom, so its lower round corners fall outside the widget
    // and the lower edge stays square.
    clip.addRoundedRect(QRectF(rect()).adjusted(0, 0, 0, topRadius), topRadius, topRadius);
    painter.setClipPath(clip);
    painter.fillRect(rect(), QColor(0x2A, 0x2A, 0x2A));
    const QRectF area = pictureOnScreen();
    painter.drawImage(area, m_picture);
    const QRectF f = frameOnScreen();
    QPainterPath outside;
    outside.addRect(area);
    outside.addRect(f);
    // The frame lies inside the area and is counted twice, so only the part around it is darkened.
    outside.setFillRule(Qt::OddEvenFill);
    painter.fillPath(outside, QColor(0, 0, 0, 0x99));
    painter.setPen(QPen(Qt::white, 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(f);
    // Thirds, then the resize handle.
    painter.setPen(QPen(QColor(255, 255, 255, 0x80), 1));
    for (int i = 1; i < 3; ++i) {
        painter.drawLine(
            QPointF(f.left() + f.width() * i / 3, f.top()), QPointF(f.left() + f.width() * i / 3, f.bottom()));
        painter.drawLine(
            QPointF(f.left(), f.top() + f.height() * i / 3), QPointF(f.right(), f.top() + f.height() * i / 3));
    }
    painter.setPen(QPen(Qt::white, 3));
    const QPointF c = f.bottomRight();
    painter.drawLine(c, c - QPointF(handleSize, 0));
    painter.drawLine(c, c - QPointF(0, handleSize));
}

void CropArea::mousePressEvent(QMouseEvent *event)
{
    const QPointF p = event->position();
    // Tested first because the handle overlaps the frame, which would otherwise take the press as
    // a move.
    if (handleOnScreen().contains(p))
        m_drag = Drag::Resize;
    else if (frameOnScreen().contains(p))
        m_drag = Drag::Move;
    else
        m_drag = Drag::None;
    m_last = p;
}

void CropArea::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF p = event->position();
    if (m_drag == Drag::None) {
        setCursor(handleOnScreen().contains(p) ? Qt::SizeFDiagCursor
                                               : (frameOnScreen().contains(p) ? Qt::SizeAllCursor : Qt::ArrowCursor));
        return;
    }
    const qreal s = scale();
    if (m_drag == Drag::Move)
        moveBy((p - m_last) / s);
    else
        resizeTo((p - pictureOnScreen().topLeft()) / s);
    // Moving works on the step since the last event, so without this each step would be added
    // again. Resizing uses the pointer's position itself.
    m_last = p;
    update();
}

void CropArea::mouseReleaseEvent(QMouseEvent *)
{
    m_drag = Drag::None;
}

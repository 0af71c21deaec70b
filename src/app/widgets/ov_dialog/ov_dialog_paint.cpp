/*
 * Builds rectangle paths with a separate radius per corner and uses them to clip a widget's
 * rendering. OvRoundedClip::draw takes the widget's picture, fills the rounded path into a mask of
 * the same size and pixel ratio, keeps the picture where the mask is opaque, and draws the result
 * at the picture's own offset.
 */
#include "widgets/ov_dialog/ov_dialog_paint.h"

#include <QPainter>

QPainterPath OvDialogPaint::rounded(const QRectF &rect, const Corners &c)
{
    // A radius is held to half the shorter side so that arcs cannot overlap: in a 300 by 12 box a
    // radius of 10 becomes 6.
    const qreal limit = std::min(rect.width(), rect.height()) / 2;
    const qreal tl = std::min(c.topLeft, limit);
    const qreal tr = std::min(c.topRight, limit);
    const qreal br = std::min(c.bottomRight, limit);
    const qreal bl = std::min(c.bottomLeft, limit);
    QPainterPath path;
    path.moveTo(rect.left() + tl, rect.top());
    path.lineTo(rect.right() - tr, rect.top());
    // Qt counts angles counter-clockwise from three o'clock, so 90 with a sweep of -90 runs
    // clockwise from the top to the right edge.
    if (tr > 0)
        path.arcTo(QRectF(rect.right() - 2 * tr, rect.top(), 2 * tr, 2 * tr), 90, -90);
    path.lineTo(rect.right(), rect.bottom() - br);
    if (br > 0)
        path.arcTo(QRectF(rect.right() - 2 * br, rect.bottom() - 2 * br, 2 * br, 2 * br), 0, -90);
    path.lineTo(rect.left() + bl, rect.bottom());
    if (bl > 0)
        path.arcTo(QRectF(rect.left(), rect.bottom() - 2 * bl, 2 * bl, 2 * bl), 270, -90);
    path.lineTo(rect.left(), rect.top() + tl);
    if (tl > 0)
        path.arcTo(QRectF(rect.left(), rect.top(), 2 * tl, 2 * tl), 180, -90);
    path.closeSubpath();
    return path;
}

OvRoundedClip::OvRoundedClip(OvDialogPaint::Corners corners, QObject *parent)
    : QGraphicsEffect(parent)
    , m_corners(corners)
{ }

void OvRoundedClip::draw(QPainter *painter)
{
    QPoint offset;
    const QPixmap source = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
    if (source.isNull())
        return;
    QImage image = source.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const qreal dpr = source.devicePixelRatio();
    image.setDevicePixelRatio(dpr);
    // DestinationIn only touches what it paints, so the rounded shape goes through a mask as large as the
    // picture: outside the shape the mask is empty and wipes the corners.
    QImage shape(image.size(), QImage::Format_ARGB32_Premultiplied);
    shape.setDevicePixelRatio(dpr);
    shape.fill(Qt::transparent);
    {
        QPainter mask(&shape);
        mask.setRenderHint(QPainter::Antialiasing);
        // The bounds are in the widget's coordinates; subtracting the offset moves them to the
        // picture's, which start at zero.
        const QRectF bounds = sourceBoundingRect(Qt::LogicalCoordinates).translated(-offset);
        mask.fillPath(OvDialogPaint::rounded(bounds, m_corners), Qt::black);
    }
    {
        QPainter clip(&image);
        clip.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        clip.drawImage(QPointF(0, 0), shape);
    }
    painter->drawImage(offset, image);
}

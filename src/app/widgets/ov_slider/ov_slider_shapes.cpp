/*
 * Draws a slider's thumb and track from the geometry and colours passed in, knowing nothing of
 * values or ranges. The track is cut in two at the thumb centre, and each part is built as a path
 * of its own, so the colours meet in a straight edge there. The painter is saved and restored
 * around the drawing.
 */
#include "widgets/ov_slider/ov_slider_shapes.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// A rectangle rounded on its left end, its right end or both: a rounded rectangle with the other end squared.
QPainterPath halfRounded(const QRectF &r, bool roundLeft, bool roundRight)
{
    QPainterPath path;
    if (r.width() <= 0 || r.height() <= 0)
        return path;
    // The rounded rectangle and the squares overlap; with the default odd-even rule the overlap
    // would become a hole.
    path.setFillRule(Qt::WindingFill);
    const qreal radius = r.height() / 2;
    path.addRoundedRect(r, radius, radius);
    // Limited to the part's width: near an end a part can be narrower than the radius, and the
    // square would reach into the other part.
    const qreal square = qMin(radius, r.width());
    if (!roundLeft)
        path.addRect(QRectF(r.left(), r.top(), square, r.height()));
    if (!roundRight)
        path.addRect(QRectF(r.right() - square, r.top(), square, r.height()));
    return path.simplified();
}

} // namespace

void OvSliderThumbShape::paint(QPainter &painter, const QPointF &center) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fillColor);
    painter.drawEllipse(center, radius, radius);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(borderColor, 2));
    painter.drawEllipse(center, radius, radius);
    painter.restore();
}

std::pair<QRectF, QRectF> OvRoundedRectSliderTrackShape::parts(const QRectF &track, qreal thumbX, bool rightToLeft)
{
    // A thumb position outside the track leaves one part empty instead of giving it a negative
    // width.
    const qreal x = qBound(track.left(), thumbX, track.right());
    const QRectF left(track.left(), track.top(), x - track.left(), track.height());
    const QRectF right(x, track.top(), track.right() - x, track.height());
    return rightToLeft ? std::pair{right, left} : std::pair{left, right};
}

void OvRoundedRectSliderTrackShape::paint(
    QPainter &painter, const QRectF &track, qreal thumbX, const Colors &colors, bool rightToLeft)
{
    if (track.height() <= 0)
        return;
    const auto [active, inactive] = parts(track, thumbX, rightToLeft);
    // parts sorts by role, the rounding goes by side, so right to left the two are swapped back.
    const QRectF left = rightToLeft ? inactive : active;
    const QRectF right = rightToLeft ? active : inactive;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(halfRounded(left, true, false), rightToLeft ? colors.inactive : colors.active);
    painter.fillPath(halfRounded(right, false, true), rightToLeft ? colors.active : colors.inactive);
    painter.restore();
}

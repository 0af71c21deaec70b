#include "widgets/ov_theme/ov_paint.h"

#include <cmath>

#include <QPainter>
#include <QPainterPath>

void OvPaint::drawShadow(QPainter &painter, const QRectF &card, qreal radius, qreal elevation)
{
    if (elevation <= 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const int steps = std::max(2, int(std::ceil(elevation)));
    const qreal dy = elevation * 0.25;
    // Rings from the outside in, each a little darker: a cheap stand-in for a blurred shadow.
    for (int i = steps; i >= 1; --i) {
        const qreal grow = i;
        const int alpha = std::max(1, int(28.0 * (steps - i + 1) / (steps * steps) * 2.0));
        painter.setBrush(QColor(0, 0, 0, alpha));
        painter.drawRoundedRect(card.adjusted(-grow, -grow + dy, grow, grow + dy), radius + grow, radius + grow);
    }
    painter.restore();
}

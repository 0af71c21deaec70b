#pragma once

#include <QRectF>

class QPainter;

// Small painting helpers shared by the kit's cards.
class OvPaint final
{
public:
    // A soft shadow under a rounded card, spreading up to about elevation + 1 px around it (a little more below).
    // Leave that much room around the card inside the widget.
    static void drawShadow(QPainter &painter, const QRectF &card, qreal radius, qreal elevation);

private:
    OvPaint() = delete;
};

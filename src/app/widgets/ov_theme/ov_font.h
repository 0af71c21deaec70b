#pragma once

#include <QFont>

// Fonts at the fractional logical-pixel sizes the interface uses (13.5 px, 14.725 px ...). QFont::setPixelSize
// takes whole pixels only; a point size converted at the screen's logical DPI keeps the fraction.
class OvFont final
{
public:
    // The interface font at the given logical pixel size and weight (400 regular, 500 medium, 700 bold).
    static QFont px(qreal pixels, int weight = 400);
    // The same after the interface scale (x 0.95) that most font sizes pass through.
    static QFont scaled(qreal pixels, int weight = 400);
    // The interface scale applied to a length.
    static constexpr qreal autoScale(qreal value) { return value * 0.95; }
    // The logical pixel size a font renders at.
    static qreal pixelSizeOf(const QFont &font);

private:
    OvFont() = delete;
};

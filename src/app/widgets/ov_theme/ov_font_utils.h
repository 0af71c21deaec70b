#pragma once

#include <QFont>

// Fonts at the fractional logical-pixel sizes the interface uses (13.5 px, 14.725 px ...).
//
// Qt matches and renders a QFont at a whole pixel size, whatever its point size says; the font made here keeps the
// exact size in its point size, so that OvTextPaint can draw it at that size (through a scaled painter). Stock
// widgets given such a font show it at the nearest whole pixel size.
class OvFontUtils final
{
public:
    // The interface font at the given logical pixel size and weight (400 regular, 500 medium, 700 bold).
    static QFont px(qreal pixels, int weight = 400);
    // The same after the interface scale (x 0.95) that most font sizes pass through.
    static QFont scaled(qreal pixels, int weight = 400);
    // The interface scale applied to a length.
    static constexpr qreal autoScale(qreal value) { return value * 0.95; }
    // The logical pixel size the font was asked for.
    static qreal pixelSizeOf(const QFont &font);
    // Whether Qt alone would draw the font at a size other than the one asked for.
    static bool isFractional(const QFont &font);
    // The family of the interface text when the writer chose none: one installed Simplified Chinese sans face
    // (empty when there is none). Its own Latin letters and digits are used too, so every script of a line comes
    // in the same weight; a Latin face picked by the font matcher would offer lighter weights the Chinese face
    // lacks.
    static QString interfaceFamily();

private:
    OvFontUtils() = delete;
};

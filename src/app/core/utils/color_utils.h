#pragma once

#include <QColor>
#include <QString>

// Colours as text (the colour picker's six digits) and as the 32-bit ARGB integers kept in settings and rows.
class ColorUtils final
{
public:
    // Every "#" removed; 8 hexadecimal digits read as AARRGGBB, 6 as RRGGBB with alpha FF; anything else gives
    // opaque white.
    static QColor hexToColor(const QString &text);
    // RRGGBB in upper case, no "#", no alpha.
    static QString colorToHex(const QColor &color);
    static QColor fromArgb(quint32 argb);

private:
    ColorUtils() = delete;
};

// The components of a colour as whole numbers: each channel (0 to 1) times 255, rounded, lowest 8 bits.
class IntColorComponents final
{
public:
    static quint32 getValue(const QColor &color);
    static int intAlpha(const QColor &color);
    static int intRed(const QColor &color);
    static int intGreen(const QColor &color);
    static int intBlue(const QColor &color);

private:
    IntColorComponents() = delete;
};

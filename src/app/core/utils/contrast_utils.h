#pragma once

#include <QColor>
#include <QImage>

// How well text stands out from what lies under it, by the contrast ratio of relative luminances (1 to 21).
class ContrastUtils final
{
public:
    static double luminance(QRgb rgb);
    static double ratio(const QColor &a, const QColor &b);
    // The share (0 to 1) of the picture's pixels over which the text colour falls short of the ratio.
    static double shareBelow(const QImage &ground, const QColor &text, double wanted);
    // The least opacity of the veil colour that, laid over the whole picture, lets the text reach the ratio over
    // all but `share` of its pixels: 0 when the picture needs none, 1 when even a full veil falls short.
    static double leastVeil(const QImage &ground, const QColor &text, const QColor &veil, double wanted, double share);

private:
    ContrastUtils() = delete;
};

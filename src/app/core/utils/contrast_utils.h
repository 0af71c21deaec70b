#pragma once

#include <QColor>
#include <QImage>
#include <QList>

// How well text stands out from what lies under it, by the contrast ratio of relative luminances (1 to 21).
class ContrastUtils final
{
public:
    // Text of one colour, over the ground as it is or over a tint at that opacity: of its own colour (a highlight),
    // or of the given colour (the box of a selected item).
    struct Writing
    {
        QColor colour;
        double tint = 0;
        QColor tintColour;
    };

    static double luminance(QRgb rgb);
    static double ratio(const QColor &a, const QColor &b);
    // The share (0 to 1) of the picture's pixels over which the text colour falls short of the ratio.
    static double shareBelow(const QImage &ground, const QColor &text, double wanted);
    // Whether the writing reaches the ratio over all but `share` of the picture's pixels.
    static bool reads(const QImage &ground, const Writing &writing, double wanted, double share);
    // The least opacity of the veil colour that, laid over the whole picture, lets every writing reach the ratio
    // over all but `share` of its pixels: 0 when the picture needs none, 1 when even a full veil falls short.
    static double leastVeil(
        const QImage &ground, const QList<Writing> &writings, const QColor &veil, double wanted, double share);
    // The opaque colour a fraction t of the way from a to b, channel by channel.
    static QColor blend(const QColor &a, const QColor &b, double t);
    // The picture's average colour.
    static QColor mean(const QImage &ground);
    // The colour nearest to `from` on the way to `toward` that reaches the ratio over all but `share` of the
    // picture, the picture first tinted with that colour at the opacity `tint` (a highlight in the text's own
    // colour): `from` when it reads as it is, `toward` when nothing on the way does.
    static QColor nearestReadable(
        const QImage &ground, const QColor &from, const QColor &toward, double wanted, double share, double tint = 0);

private:
    ContrastUtils() = delete;
};

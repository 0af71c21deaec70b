#include "core/utils/contrast_utils.h"

#include <array>
#include <cmath>

#include <QPainter>

namespace {

const std::array<double, 256> &linear()
{
    static const std::array<double, 256> table = [] {
        std::array<double, 256> t{};
        for (int i = 0; i < 256; ++i) {
            const double c = i / 255.0;
            t[size_t(i)] = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        }
        return t;
    }();
    return table;
}

// The veil is painted as the screen paints it, so the pixels measured are the pixels shown.
QImage veiled(const QImage &ground, const QColor &veil, double alpha)
{
    QImage out = ground;
    QColor colour = veil;
    colour.setAlphaF(float(alpha));
    QPainter painter(&out);
    painter.fillRect(out.rect(), colour);
    return out;
}

} // namespace

double ContrastUtils::luminance(QRgb rgb)
{
    const auto &l = linear();
    return 0.2126 * l[size_t(qRed(rgb))] + 0.7152 * l[size_t(qGreen(rgb))] + 0.0722 * l[size_t(qBlue(rgb))];
}

double ContrastUtils::ratio(const QColor &a, const QColor &b)
{
    const double la = luminance(a.rgb());
    const double lb = luminance(b.rgb());
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

double ContrastUtils::shareBelow(const QImage &ground, const QColor &text, double wanted)
{
    if (ground.isNull())
        return 0;
    const QImage image = ground.convertToFormat(QImage::Format_RGB32);
    const double lt = luminance(text.rgb());
    // Below the ratio exactly when the ground's luminance lies between these two.
    const double darkest = (lt + 0.05) / wanted - 0.05;
    const double lightest = wanted * (lt + 0.05) - 0.05;
    qsizetype below = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const double l = luminance(row[x]);
            if (l > darkest && l < lightest)
                ++below;
        }
    }
    return double(below) / (double(image.width()) * image.height());
}

double ContrastUtils::leastVeil(
    const QImage &ground, const QColor &text, const QColor &veil, double wanted, double share)
{
    if (ground.isNull() || shareBelow(ground, text, wanted) <= share)
        return 0;
    const QImage image = ground.convertToFormat(QImage::Format_RGB32);
    if (shareBelow(veiled(image, veil, 1), text, wanted) > share)
        return 1;
    // A veil that moves every pixel away from the text's luminance helps the more, the stronger it is.
    double low = 0;
    double high = 1;
    for (int i = 0; i < 8; ++i) {
        const double middle = (low + high) / 2;
        if (shareBelow(veiled(image, veil, middle), text, wanted) <= share)
            high = middle;
        else
            low = middle;
    }
    return high;
}

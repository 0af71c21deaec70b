/*
 * Measures over how much of a picture a text colour misses a contrast ratio, and searches for the
 * weakest veil or the smallest colour shift that brings that share within a limit. Distinct
 * reduces the picture once to its distinct colours and their pixel counts, and each later probe
 * repaints or measures only that small image. Both searches first test whether anything needs
 * changing, then halve the interval from 0 to 1 eight times and return its upper end.
 */
#include "core/utils/contrast_utils.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include <QHash>
#include <QPainter>

namespace {

// The sRGB decoding of the 256 channel values, computed on first use, so that luminance() costs
// three lookups instead of three pow calls.
const std::array<double, 256> &linear()
{
    static const std::array<double, 256> table = [] {
        std::array<double, 256> t{};
        for (int i = 0; i < 256; ++i) {
            const double c = i / 255.0;
            // Values up to 10 (10/255 is 0.0392) take the straight piece, 11 (0.0431) and above
            // the power curve.
            t[size_t(i)] = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        }
        return t;
    }();
    return table;
}

// The veil is painted as the screen paints it, so the pixels measured are the pixels shown.
QImage veiled(const QImage &ground, const QColor &veil, double alpha)
{
    // QImage shares its pixels until one copy is written to, so painting on this copy leaves the
    // caller's picture unchanged.
    QImage out = ground;
    QColor colour = veil;
    colour.setAlphaF(float(alpha));
    QPainter painter(&out);
    painter.fillRect(out.rect(), colour);
    return out;
}

// A picture as its distinct colours, laid out in a small image, and how many of its pixels have each. A veil laid
// evenly over the picture changes each pixel by its colour alone, so it is painted over these few instead.
class Distinct final
{
public:
    explicit Distinct(const QImage &ground)
    {
        // The row casts below need exactly one 32-bit QRgb per pixel, which this format
        // guarantees.
        const QImage image = ground.convertToFormat(QImage::Format_RGB32);
        QHash<QRgb, qsizetype> index;
        std::vector<QRgb> colours;
        std::vector<qsizetype> counts;
        for (int y = 0; y < image.height(); ++y) {
            const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            // Index of the previous pixel's colour. Runs of one colour skip the hash lookup: a row
            // of red, red, blue, red needs three lookups and leaves the counts 3 and 1.
            qsizetype last = -1;
            for (int x = 0; x < image.width(); ++x) {
                if (last < 0 || row[x] != colours[size_t(last)]) {
                    const auto found = index.constFind(row[x]);
                    if (found != index.cend()) {
                        last = found.value();
                    } else {
                        last = qsizetype(colours.size());
                        index.insert(row[x], last);
                        colours.push_back(row[x]);
                        counts.push_back(0);
                    }
                }
                ++counts[size_t(last)];
            }
        }
        m_total = qsizetype(image.width()) * image.height();
        const int width = int(std::clamp<size_t>(colours.size(), 1, rowLength));
        // Rounded up to whole rows: 1500 colours give an image of 1024 by 2. A picture without
        // pixels still gets a 1 by 1 image, with a total of 0.
        const int height = int((colours.size() + rowLength - 1) / rowLength);
        m_colours = QImage(width, std::max(height, 1), QImage::Format_RGB32);
        m_colours.fill(Qt::black);
        for (size_t i = 0; i < colours.size(); ++i)
            m_colours.setPixel(int(i % rowLength), int(i / rowLength), colours[i]);
        // The padding after the last colour counts for nothing.
        counts.resize(size_t(m_colours.width()) * size_t(m_colours.height()), 0);
        // Shared between copies, because a veil changes the colours but not their positions: the
        // count at index i still belongs to the pixel at index i.
        m_counts = std::make_shared<const std::vector<qsizetype>>(std::move(counts));
    }

    Distinct veiled(const QColor &veil, double alpha) const
    {
        Distinct out = *this;
        out.m_colours = ::veiled(m_colours, veil, alpha);
        return out;
    }

    double shareBelow(const QColor &text, double wanted) const
    {
        // Keeps an empty picture from dividing by zero below.
        if (m_total == 0)
            return 0;
        const double lt = ContrastUtils::luminance(text.rgb());
        // Below the ratio exactly when the ground's luminance lies between these two.
        const double darkest = (lt + 0.05) / wanted - 0.05;
        // For white text (luminance 1) and a wanted ratio of 4.5 the bounds are about 0.183 and
        // 4.675, so a ground lighter than 0.183 counts as too close. A ground exactly on a bound
        // reaches the ratio and is not counted.
        const double lightest = wanted * (lt + 0.05) - 0.05;
        qsizetype below = 0;
        for (int y = 0; y < m_colours.height(); ++y) {
            const auto *row = reinterpret_cast<const QRgb *>(m_colours.constScanLine(y));
            for (int x = 0; x < m_colours.width(); ++x) {
                const double l = ContrastUtils::luminance(row[x]);
                if (l > darkest && l < lightest)
                    below += (*m_counts)[size_t(y) * size_t(m_colours.width()) + size_t(x)];
            }
        }
        return double(below) / double(m_total);
    }

    bool reads(const ContrastUtils::Writing &writing, double wanted, double share) const
    {
        // Without a valid tint colour the text's own colour is the tint. The tint goes onto a
        // copy, on top of a veil already painted, so this object can be probed again.
        const QColor tint = writing.tintColour.isValid() ? writing.tintColour : writing.colour;
        const Distinct under = writing.tint > 0 ? veiled(tint, writing.tint) : *this;
        return under.shareBelow(writing.colour, wanted) <= share;
    }

private:
    static constexpr size_t rowLength = 1024;

    QImage m_colours;
    std::shared_ptr<const std::vector<qsizetype>> m_counts;
    qsizetype m_total = 0;
};

} // namespace

// The weights add up to 1, so the result runs from 0 for black to 1 for white. Alpha is ignored.
double ContrastUtils::luminance(QRgb rgb)
{
    const auto &l = linear();
    return 0.2126 * l[size_t(qRed(rgb))] + 0.7152 * l[size_t(qGreen(rgb))] + 0.0722 * l[size_t(qBlue(rgb))];
}

// The order of the arguments does not matter, as the lighter one is always the numerator. Black
// and white give 1.05 / 0.05 = 21, equal colours give 1.
double ContrastUtils::ratio(const QColor &a, const QColor &b)
{
    const double la = luminance(a.rgb());
    const double lb = luminance(b.rgb());
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

double ContrastUtils::shareBelow(const QImage &ground, const QColor &text, double wanted)
{
    return ground.isNull() ? 0 : Distinct(ground).shareBelow(text, wanted);
}

bool ContrastUtils::reads(const QImage &ground, const Writing &writing, double wanted, double share)
{
    return ground.isNull() || Distinct(ground).reads(writing, wanted, share);
}

double ContrastUtils::leastVeil(
    const QImage &ground, const QList<Writing> &writings, const QColor &veil, double wanted, double share)
{
    if (ground.isNull())
        return 0;
    const Distinct colours(ground);
    const auto allRead = [&](const Distinct &under) {
        return std::all_of(writings.cbegin(), writings.cend(),
            [&](const Writing &writing) { return under.reads(writing, wanted, share); });
    };
    if (allRead(colours))
        return 0;
    // Past this test an opacity of 1 is known to read, so the search starts with a valid upper
    // end.
    if (!allRead(colours.veiled(veil, 1)))
        return 1;
    // A veil that moves every pixel away from the text's luminance helps the more, the stronger it is.
    double low = 0;
    double high = 1;
    // Eight halvings narrow the interval to 1/256, about one step of an 8-bit alpha. If 0.3 is the
    // threshold, the probes 0.5, 0.25 and 0.375 move high, low and high, and the result is 77/256,
    // about 0.301.
    for (int i = 0; i < 8; ++i) {
        const double middle = (low + high) / 2;
        if (allRead(colours.veiled(veil, middle)))
            high = middle;
        else
            low = middle;
    }
    // The upper end has been tested to read; the lower end has been tested to fall short.
    return high;
}

// Expects t between 0 and 1. Halfway from 0 to 255 is 127.5, which rounds to 128.
QColor ContrastUtils::blend(const QColor &a, const QColor &b, double t)
{
    const QColor x = a.toRgb();
    const QColor y = b.toRgb();
    const auto channel = [t](int from, int to) { return int(std::lround(from + (to - from) * t)); };
    return QColor(channel(x.red(), y.red()), channel(x.green(), y.green()), channel(x.blue(), y.blue()));
}

// Averages the stored channel values, not linear light: half black and half white gives 128 in
// each channel. A null picture gives black, which also avoids dividing by zero.
QColor ContrastUtils::mean(const QImage &ground)
{
    if (ground.isNull())
        return Qt::black;
    const QImage image = ground.convertToFormat(QImage::Format_RGB32);
    double red = 0;
    double green = 0;
    double blue = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            red += qRed(row[x]);
            green += qGreen(row[x]);
            blue += qBlue(row[x]);
        }
    }
    const double count = double(image.width()) * image.height();
    return QColor(int(std::lround(red / count)), int(std::lround(green / count)), int(std::lround(blue / count)));
}

QColor ContrastUtils::nearestReadable(
    const QImage &ground, const QColor &from, const QColor &toward, double wanted, double share, double tint)
{
    if (ground.isNull())
        return from;
    const Distinct colours(ground);
    // The tint colour is left unset, so reads() tints the ground with the candidate colour itself,
    // and the tint shifts along with the text.
    const auto readsAs = [&](const QColor &colour) { return colours.reads({colour, tint}, wanted, share); };
    if (readsAs(from))
        return from;
    // Moving away from the ground's luminance reads the better, the further it goes.
    double low = 0;
    double high = 1;
    // Unlike in leastVeil, the far end is not tested first. If no probe reads, high stays 1 and
    // the blend below yields `toward`.
    for (int i = 0; i < 8; ++i) {
        const double middle = (low + high) / 2;
        if (readsAs(blend(from, toward, middle)))
            high = middle;
        else
            low = middle;
    }
    return blend(from, toward, high);
}

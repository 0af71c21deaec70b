#include "widgets/ov_text_field/ov_glyph_stamps.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include <QGlyphRun>
#include <QPainter>

namespace {

// Glyphs whose stamps are kept at most, some 12 MB at the editor's sizes; past it they are made again as lines need
// them.
constexpr qsizetype maximumGlyphs = 2048;

// The places between two pixels a glyph is rendered at are quarter pixels counted from 1/64 pixel before them, so
// that a glyph 1/64 before a whole pixel is rendered a whole pixel on: five of them.
int placeOf(int fraction)
{
    return (fraction + 1) >> 4;
}

// A position (in 1/64 pixel) inside the place, away from its ends.
qreal fractionAt(int place)
{
    return place < 4 ? place * 16 + 8 : 63.5;
}

quint32 pixelAt(const QImage &image, int x, int y)
{
    return reinterpret_cast<const quint32 *>(image.constScanLine(y))[x];
}

// The box of the pixels in `area` that are not `background`.
QRect changedBox(const QImage &image, const QRect &area, quint32 background)
{
    int left = INT_MAX;
    int right = INT_MIN;
    int top = INT_MAX;
    int bottom = INT_MIN;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto *row = reinterpret_cast<const quint32 *>(image.constScanLine(y));
        for (int x = area.left(); x <= area.right(); ++x) {
            if (row[x] != background) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    return left > right ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace

void OvGlyphStamps::setGround(const Ground &ground)
{
    if (ground == m_ground)
        return;
    m_ground = ground;
    m_stamps.clear();
    m_fonts.clear();
    m_canvas = QImage();
    m_probe = QImage();
}

int OvGlyphStamps::fontIndex(const QRawFont &font)
{
    const auto it = std::find(m_fonts.begin(), m_fonts.end(), font);
    if (it != m_fonts.end())
        return int(it - m_fonts.begin());
    m_fonts.push_back(font);
    return int(m_fonts.size() - 1);
}

void OvGlyphStamps::prepare(const QRawFont &font, quint32 glyph)
{
    if (!hasGround())
        return;
    const int index = fontIndex(font);
    if (m_stamps.contains(keyOf(index, glyph)))
        return;
    if (m_stamps.size() >= maximumGlyphs)
        m_stamps.clear();
    make(index, glyph);
}

// Draws the glyph at each place over the ground's colour, and over black in white, where even the faintest coverage
// shows, to learn how far its coverage reaches: one canvas each, the places side by side.
void OvGlyphStamps::make(int index, quint32 glyph)
{
    const QRawFont &font = m_fonts.at(index);
    const int ratio = m_ground.ratio;
    const QRectF bounds = font.boundingRect(glyph);
    // Room around the outline's box for its antialiased edge; each glyph's origin on a whole viewport pixel, so that
    // its place between two device pixels is the one asked for.
    const int room = 4 + ratio;
    const auto extent = [&](qreal value) { return int(std::ceil(std::max(value, 0.0) * ratio)) + room; };
    const int left = (extent(-bounds.left()) + ratio - 1) / ratio * ratio;
    const int top = (extent(-bounds.top()) + ratio - 1) / ratio * ratio;
    const int slot = (left + extent(bounds.right()) + ratio) / ratio * ratio;
    const QSize size(slot * places, top + extent(bounds.bottom()));
    if (m_canvas.width() < size.width() || m_canvas.height() < size.height()) {
        const QSize grown = size.expandedTo(m_canvas.size());
        m_canvas = QImage(grown, m_ground.format);
        m_probe = QImage(grown, m_ground.format);
        m_canvas.setDevicePixelRatio(ratio);
        m_probe.setDevicePixelRatio(ratio);
    }
    QGlyphRun run;
    run.setRawFont(font);
    QList<QPointF> positions;
    for (int place = 0; place < places; ++place) {
        // Inside the place, away from its ends: the text layout turns a position into 1/64 pixel by truncation.
        positions.append(
            QPointF(((place * slot + left) * 64 + fractionAt(place)) / (64.0 * ratio), qreal(top) / ratio));
    }
    run.setGlyphIndexes(QList<quint32>(places, glyph));
    run.setPositions(positions);
    const auto draw = [&](QImage &canvas, QRgb pen) {
        QPainter painter(&canvas);
        painter.setPen(QColor::fromRgba(pen));
        painter.drawGlyphRun(QPointF(), run);
    };
    m_probe.fill(Qt::black);
    const quint32 black = pixelAt(m_probe, 0, 0);
    draw(m_probe, qRgb(255, 255, 255));
    m_canvas.fill(m_ground.pixel);
    draw(m_canvas, m_ground.pen);

    Stamps &stamps = m_stamps[keyOf(index, glyph)];
    for (int place = 0; place < places; ++place) {
        const QRect area(place * slot, 0, slot, size.height());
        Stamp &stamp = stamps[size_t(place)];
        const QRect reach = changedBox(m_probe, area, black);
        const QRect drawn = changedBox(m_canvas, area, m_ground.pixel);
        // Cut off at its slot, or pixels changed outside the coverage: not a glyph this can copy.
        if ((reach.isEmpty() || area.adjusted(1, 1, -1, -1).contains(reach))
            && (drawn.isEmpty() || reach.contains(drawn))) {
            stamp.valid = true;
            if (!reach.isEmpty()) {
                stamp.rect = reach.translated(-(place * slot + left), -top);
                stamp.pixels.reserve(size_t(reach.width()) * reach.height());
                for (int y = reach.top(); y <= reach.bottom(); ++y) {
                    const auto *row = reinterpret_cast<const quint32 *>(m_canvas.constScanLine(y)) + reach.left();
                    stamp.pixels.insert(stamp.pixels.end(), row, row + reach.width());
                }
            }
        }
    }
}

bool OvGlyphStamps::compose(QImage &image, const QList<QGlyphRun> &runs, int originX, QPoint corner, int baseline,
    QList<std::pair<QRawFont, quint32>> &missing)
{
    missing.clear();
    if (!hasGround() || image.format() != m_ground.format)
        return false;
    // Every stamp is found and placed before a pixel is written, so that a line that cannot be copied together is
    // left as it was.
    const int ratio = m_ground.ratio;
    m_placed.clear();
    int right = INT_MIN;
    for (const QGlyphRun &run : runs) {
        const int font = fontIndex(run.rawFont());
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> points = run.positions();
        for (qsizetype i = 0; i < glyphs.size() && i < points.size(); ++i) {
            const auto found = m_stamps.constFind(keyOf(font, glyphs[i]));
            if (found == m_stamps.constEnd()) {
                missing.append({run.rawFont(), glyphs[i]});
                continue;
            }
            const int x = ratio * (originX + qRound(points[i].x() * 64)) - corner.x() * 64;
            // The column is the whole pixel at or before x (the shift rounds down), the fraction what lies past it.
            const int column = x >> 6;
            const Stamp &stamp = (*found)[size_t(placeOf(x & 63))];
            if (!stamp.valid)
                return false;
            if (stamp.rect.isEmpty())
                continue;
            const QRect at = stamp.rect.translated(column, baseline);
            // Glyphs come left to right: one that starts past every earlier one's reach meets none of them.
            if (at.left() <= right) {
                for (const Placed &earlier : m_placed) {
                    if (earlier.rect.intersects(at))
                        return false;
                }
            }
            right = std::max(right, at.right());
            m_placed.push_back({at, &stamp});
        }
    }
    if (!missing.isEmpty())
        return false;
    const QRect bounds = image.rect();
    uchar *const bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    for (const auto &[at, stamp] : m_placed) {
        const QRect shown = at & bounds;
        const int width = shown.width();
        const quint32 *from
            = stamp->pixels.data() + qsizetype(shown.top() - at.top()) * at.width() + (shown.left() - at.left());
        for (int y = shown.top(); y <= shown.bottom(); ++y, from += at.width()) {
            auto *to = reinterpret_cast<quint32 *>(bits + y * stride) + shown.left();
            for (int k = 0; k < width; ++k)
                to[k] = from[k];
        }
    }
    return true;
}

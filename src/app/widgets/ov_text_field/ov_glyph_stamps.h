#pragma once

#include <array>
#include <utility>
#include <vector>

#include <QHash>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRawFont>
#include <QRect>

class QGlyphRun;

// Lines of glyphs over one plain colour, put together from images of single glyphs.
//
// Drawing a glyph blends its coverage into the pixels beneath it, a few nanoseconds a pixel, and a keystroke in a
// long paragraph moves every line below it on by a character: drawing a screen of lines again costs milliseconds.
// Over one colour a glyph at one of the places between two pixels that the text layout renders glyphs at (quarter
// pixels) always comes out the same. So each is drawn once over the colour into a stamp (its pixels across the box its
// coverage reaches), and a line is copied together from its glyphs' stamps. That gives the very pixels drawing gives as
// long as no pixel is reached by the coverage of two glyphs: there the later glyph blends over the earlier one, which
// no copy gives, and the line is left to be drawn.
class OvGlyphStamps final
{
public:
    // What stamps are drawn over and with: the pixels' format (32 bits a pixel), the device pixel ratio, the plain
    // colour as a pixel of that format, and the pen.
    struct Ground
    {
        QImage::Format format = QImage::Format_Invalid;
        int ratio = 1;
        quint32 pixel = 0;
        QRgb pen = 0;
        bool operator==(const Ground &) const = default;
    };

    const Ground &ground() const { return m_ground; }
    bool hasGround() const { return m_ground.format != QImage::Format_Invalid; }
    // Stamps are for one ground; another lets every stamp go.
    void setGround(const Ground &ground);

    // Copies the glyphs of `runs` into `image`, device pixels holding nothing but the ground's colour, where a
    // painter on it draws them: the runs' positions count from `originX` (viewport pixels in 1/64), the image's
    // top-left stands at `corner` (device pixels) and the glyphs on device row `baseline` of the image. False where
    // a copy does not give what drawing does, or where stamps are missing (their glyphs are listed in `missing`, to
    // be prepared); the image is then left as it was.
    [[nodiscard]] bool compose(QImage &image, const QList<QGlyphRun> &runs, int originX, QPoint corner, int baseline,
        QList<std::pair<QRawFont, quint32>> &missing);
    // Makes the stamps of a glyph at each place between two pixels, unless it has them.
    void prepare(const QRawFont &font, quint32 glyph);

private:
    static constexpr int places = 5;
    struct Stamp
    {
        // Whether the glyph came out whole on its canvas, with nothing drawn outside its coverage.
        bool valid = false;
        // Where its coverage reaches, from the glyph's column and baseline row, and its pixels there, row by row.
        QRect rect;
        std::vector<quint32> pixels;
    };
    // A glyph of a font, at each place.
    using Stamps = std::array<Stamp, places>;
    static quint64 keyOf(int font, quint32 glyph) { return quint64(font) << 32 | glyph; }

    int fontIndex(const QRawFont &font);
    void make(int font, quint32 glyph);

    Ground m_ground;
    std::vector<QRawFont> m_fonts;
    QHash<quint64, Stamps> m_stamps;
    QImage m_canvas;
    QImage m_probe;
    // The stamps of the line being put together and where they go; valid while it is.
    struct Placed
    {
        QRect rect;
        const Stamp *stamp = nullptr;
    };
    std::vector<Placed> m_placed;
};

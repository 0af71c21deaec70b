#pragma once

#include <memory>
#include <vector>

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QRawFont>
#include <QRect>
#include <QRegion>
#include <QSet>
#include <QString>
#include <QTextBlock>
#include <QTextLayout>
#include <QTextOption>
#include <QTransform>

#include "widgets/ov_text_field/ov_glyph_stamps.h"
#include "widgets/ov_text_field/ov_text_look.h"

class QGlyphRun;
class QPainter;
class QPlainTextEdit;
class QTextLine;

// Draws the text of a plain-text view, what the base class's paintEvent draws, from images of its lines.
//
// Glyphs are not blended linearly into what lies beneath them (over opaque pixels the blend follows a gamma
// curve), so a line drawn once into a transparent image and laid over the window would look heavier than the
// line drawn straight onto it. A line's image is therefore the line drawn over a copy of the pixels beneath it,
// which gives exactly the pixels the window would get; it is copied back on later repaints where the pixels
// beneath are still those (a text view's background rarely changes under a line) and what decides the line's
// own pixels is unchanged: its text (with the character beside either end where the glyphs there could be
// shaped with it), its character format, where it starts and how wide it is, where it stands between two pixels,
// and the view's font, text colour, text options and pixel ratio. A line that only moved by whole rows (a paragraph
// above gained a line, the view scrolled, the pitch changed) over a plain background is copied to its new place.
//
// A new image of a line over one plain colour is put together from stamps of its glyphs (OvGlyphStamps), which
// copies what drawing its glyphs would blend; the first lines of each character format, and now and then one after,
// are drawn as well and compared, and a format whose lines differ is drawn from then on. The stamps of the glyphs
// seen are made while the view is idle; a line with a glyph not stamped yet is drawn.
//
// Lines of a look with shadows or a thinning blur (OvTextLook) are drawn with it, into images and directly alike, and
// never from stamps.
//
// Drawn directly, as before: paragraphs that hold a selection, an input-method composition or more than one
// character format, paragraphs with right-to-left text, lines wider than the view, every line at a pixel ratio
// that is no whole number, and every line when the first line drawn both ways under a style does not come out the
// same (as where the screen takes glyphs coloured per subpixel, which an image never gets).
//
// Only the images of lines on screen are kept: after each paint the images not used by it whose place it covered
// are dropped, so the memory held is about twice that of the text on screen (each image and what lay beneath).
// Their memory is kept for the lines drawn next: a keystroke that reflows the lines below it draws each of them
// anew, and fresh memory for a screen of images comes as new pages from the system, each written for the first
// time at a cost. After the first paint twice as much is made ready while the view is idle.
class OvLineImageCache final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OvLineImageCache)

public:
    // What the view shows in this paint: its first block on screen, the offset of the content, the paint context
    // (selections, caret, colours) and the area to paint, all in viewport coordinates.
    struct Frame
    {
        QTextBlock firstBlock;
        QPointF offset;
        QAbstractTextDocumentLayout::PaintContext context;
        QRect area;
    };

    // Paints for `view`, which owns it.
    explicit OvLineImageCache(QPlainTextEdit *view);
    ~OvLineImageCache() override;

    // How the glyphs are drawn beyond their font and colour. Lines of a look that is not plain are drawn into their
    // images with it and never put together from glyph stamps.
    void setLook(const OvTextLook &look) { m_look = look; }

    bool isEnabled() const { return m_enabled; }
    // Off, every line is drawn directly and no image is kept.
    void setEnabled(bool enabled);

    int lineCount() const { return int(m_entries.size()); }
    qsizetype byteCount() const;
    // Memory of images no longer shown, kept for the next lines drawn.
    qsizetype spareByteCount() const;
    // Lets the memory kept for the next images and the glyph stamps go (the view is out of sight); they are made
    // ready again after the next paint.
    void releaseSpares();
    // Lines drawn into a new image so far, and how many of them were put together from glyph stamps.
    int renderedCount() const { return m_rendered; }
    int stampedCount() const { return m_stamped; }
    // Whether glyphs of the lines drawn are still to be rendered while the view is idle.
    bool hasGlyphsToRender() const { return m_glyphsQueued; }

    // Draws the text of the frame with a painter on the view's viewport, in the order and with the clip the base
    // class uses. Returns false, having drawn nothing, when the view shows something only the base class draws
    // (a placeholder, a background, the caret as a block): the caller lets the base class paint.
    [[nodiscard]] bool paint(QPainter &painter, const Frame &frame);

private:
    class Buffers;
    // Everything shared by the lines of one paint that decides their pixels.
    struct Style
    {
        QFont font;
        QRgb color = 0;
        int pixelRatio = 1;
        Qt::Alignment alignment;
        QTextOption::Flags flags;
        qreal tabStop = 0;
        QList<QTextOption::Tab> tabs;
        Qt::LayoutDirection direction = Qt::LayoutDirectionAuto;
        QTextOption::WrapMode wrap = QTextOption::WordWrap;
        bool designMetrics = false;
        OvTextLook look;
        bool operator==(const Style &) const = default;
    };
    enum class Verdict
    {
        Unknown,
        Alike,
        Different
    };
    // The image this paint draws into, when the painter draws into one at whole device pixels.
    struct Target
    {
        const QImage *image = nullptr;
        // Viewport to device pixels: a whole scale and a whole offset.
        int ratio = 1;
        QPoint origin;
        // The part of the device the painter may change, and inside it the clip, in device pixels.
        QRegion paintable;
        QRect clip;
        QRect toDevice(const QRect &r) const { return QRect(r.topLeft() * ratio + origin, r.size() * ratio); }
    };
    // Where a line is drawn: its origin in 1/64 pixel, as the text layout rounds it, at a whole device ratio.
    struct Placement
    {
        int x = 0;
        int y = 0;
        int ratio = 1;
        // The device row its glyphs' baseline falls on.
        int deviceRow() const { return (ratio * y + 32) >> 6; }
    };
    struct LineKey
    {
        size_t hash = 0;
        QString text;
        int format = 0;
        int left = 0;
        int width = 0;
        int xPhase = 0;
        // Whether the line's glyphs follow the device row of their baseline alone, and where the line stands inside
        // a viewport pixel: the device row for those, the 1/64 pixel for the others.
        bool byRow = true;
        int yPhase = 0;
        bool sameText(const LineKey &other) const;
    };
    struct Entry
    {
        LineKey key;
        // The line's box drawn over what lay beneath it, and what lay beneath it, in device pixels, in the format
        // of the image painted into.
        QImage::Format format = QImage::Format_Invalid;
        QImage image;
        QImage beneath;
        // Top-left of the box from the line's origin column and baseline row, and its size, in viewport pixels.
        QPoint offset;
        QSize size;
        quint64 paint = 0;
        // Where it was drawn last, in viewport coordinates.
        QRect place;
    };

    static QPoint anchorOf(bool byRow, const Placement &at);
    static int phaseOf(bool byRow, const Placement &at);
    void useStyle(const Style &style);
    // Points m_target at the image the painter draws into; leaves it empty where lines are to be drawn directly.
    void aimAt(QPainter &painter, const QRect &clip);
    void drawBlock(QPainter &painter, const QTextBlock &block, const QPointF &offset,
        const QList<QTextLayout::FormatRange> &selections, const QRect &clip);
    void drawLine(QPainter &painter, const QTextLine &line, const QString &text, int format, const QPointF &position,
        const QRect &clip);
    bool liesOver(const Entry &entry, const QRect &box) const;
    Entry measure(const QTextLine &line, LineKey key, const QPointF &position, const Placement &at,
        const Entry *sameLine, QList<QGlyphRun> &runs);
    struct FontGlyphs;
    FontGlyphs &fontGlyphs(const QRawFont &font);
    void noteGlyphs(const QRawFont &font, const QList<quint32> &glyphs);
    void queueGlyphs();
    void renderGlyphs();
    void renderKnownGlyphs();
    void fill(Entry &entry, const QTextLine &line, const QPointF &position, const QRect &box, const Placement &at,
        const QList<QGlyphRun> &runs);
    void restore(Entry &entry);
    void draw(QImage &image, const QTextLine &line, const QPointF &position, const QRect &box) const;
    bool stamp(Entry &entry, const QTextLine &line, const QPointF &position, const QRect &box, const Placement &at,
        const QList<QGlyphRun> &runs);
    Verdict verify(
        QPainter &painter, const QTextLine &line, const QPointF &position, const Entry &entry, const QRect &box);
    void evict(const QRect &painted);
    qsizetype memoryLimit() const;
    void prepareSpares();

    QPlainTextEdit *m_view;
    // Shared with the images drawn from it, which give their memory back to it when they go.
    std::shared_ptr<Buffers> m_buffers;
    bool m_sparesPrepared = false;
    // The glyphs of the lines drawn, and each font's glyphs still to be rendered at every place between two pixels
    // the text layout puts a glyph at (as stamps, or into the glyph store lines are drawn from). A keystroke moves
    // the glyphs of every line that flows on by a glyph's width, to places they may never have stood at, and a glyph
    // rendered for the first time costs more than drawing a line of rendered ones: the view renders them while it
    // is idle.
    struct FontGlyphs
    {
        QRawFont font;
        QSet<quint32> known;
        QSet<quint32> pending;
    };
    std::vector<FontGlyphs> m_glyphs;
    bool m_glyphsQueued = false;
    // The format of the image the last paint drew lines into (the image itself is gone by then).
    QImage::Format m_paintedFormat = QImage::Format_ARGB32_Premultiplied;
    QImage m_glyphCanvas;
    OvGlyphStamps m_stamps;
    // Per character format, how many lines put together from stamps came out as drawn; -1 once one did not.
    QHash<int, int> m_stampChecks;
    bool m_enabled = true;
    OvTextLook m_look;
    Style m_style;
    bool m_styleKnown = false;
    Verdict m_verdict = Verdict::Unknown;
    // Whether a glyph's pixels follow the row of its baseline alone (small fonts without lines drawn along them).
    bool m_rowsOnly = false;
    // Whether nothing but the glyphs is drawn (no lines along the text, no marks for spaces and breaks).
    bool m_glyphsOnly = true;
    int m_margin = 2;
    Target m_target;
    std::vector<Entry> m_entries;
    quint64 m_paint = 0;
    int m_rendered = 0;
    int m_stamped = 0;
};

#pragma once

#include <vector>

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QRect>
#include <QRegion>
#include <QString>
#include <QTextBlock>
#include <QTextLayout>
#include <QTextOption>
#include <QTransform>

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
// Drawn directly, as before: paragraphs that hold a selection, an input-method composition or more than one
// character format, paragraphs with right-to-left text, lines wider than the view, every line at a pixel ratio
// that is no whole number, and every line when the first line drawn both ways under a style does not come out the
// same (as where the screen takes glyphs coloured per subpixel, which an image never gets).
//
// Only the images of lines on screen are kept: after each paint the images not used by it whose place it covered
// are dropped, so the memory held is about twice that of the text on screen (each image and what lay beneath).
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

    bool isEnabled() const { return m_enabled; }
    // Off, every line is drawn directly and no image is kept.
    void setEnabled(bool enabled);

    int lineCount() const { return int(m_entries.size()); }
    qsizetype byteCount() const;
    // Lines drawn into a new image so far.
    int renderedCount() const { return m_rendered; }

    // Draws the text of the frame with a painter on the view's viewport, in the order and with the clip the base
    // class uses. Returns false, having drawn nothing, when the view shows something only the base class draws
    // (a placeholder, a background, the caret as a block): the caller lets the base class paint.
    [[nodiscard]] bool paint(QPainter &painter, const Frame &frame);

private:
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
    Entry measure(
        const QTextLine &line, LineKey key, const QPointF &position, const Placement &at, const Entry *sameLine) const;
    void fill(Entry &entry, const QTextLine &line, const QPointF &position, const QRect &box) const;
    Verdict verify(
        QPainter &painter, const QTextLine &line, const QPointF &position, const Entry &entry, const QRect &box);
    void evict(const QRect &painted);

    QPlainTextEdit *m_view;
    bool m_enabled = true;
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
};

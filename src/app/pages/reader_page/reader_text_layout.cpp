/*
 * Breaks text into lines at a given width, measures it as line count times a fixed pitch, and
 * paints it. Measuring and painting use the same font, wrap mode and paragraph split, so the line
 * breaks found by a measurement are the ones drawn. Layout runs in the space of m_font, which may
 * be enlarged: widths are divided by m_factor on the way in, and lengths multiplied by it on the
 * way out. prefixes() lays a text out once and answers many height queries from the stored line
 * starts, while layOut() keeps the QTextLayout objects for repeated drawing.
 */
#include "pages/reader_page/reader_text_layout.h"

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include "widgets/ov_theme/ov_font_utils.h"

namespace {

constexpr QChar newline = u'\n';

// The paragraphs of a text: the pieces between its "\n"s (a text ending in one ends in an empty paragraph).
template <typename F> void forEachParagraph(QStringView text, F f)
{
    // "a\nb" gives (0, "a") and (2, "b"); an empty text still gives one call, (0, ""), so callers
    // get at least one paragraph.
    qsizetype start = 0;
    while (true) {
        const qsizetype end = text.indexOf(newline, start);
        if (end < 0) {
            f(start, text.mid(start));
            return;
        }
        f(start, text.mid(start, end - start));
        start = end + 1;
    }
}

// Lays one paragraph out at the width (layout space) and hands each line to f; an empty paragraph is one line.
template <typename F> int layoutParagraph(QStringView paragraph, const QFont &font, qreal width, F f)
{
    if (paragraph.isEmpty()) {
        f(0);
        return 1;
    }
    QTextLayout layout(paragraph.toString(), font);
    QTextOption option(Qt::AlignLeft);
    // A word wider than the line is broken anywhere. layOut() sets the same options; if the two
    // differ, pages are cut at other line breaks than those painted.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTextDirection(Qt::LeftToRight);
    layout.setTextOption(option);
    int count = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The next createLine() goes on where this line ends, so the width must be set before the
        // loop advances.
        line.setLineWidth(width);
        f(line.textStart());
        ++count;
    }
    layout.endLayout();
    return std::max(count, 1);
}

// Lays each beginning out anew through the measurer's height(). It keeps a reference, so the
// measurer must outlive it.
class SeparatePrefixes final : public ReaderTextMeasurer::Prefixes
{
public:
    SeparatePrefixes(const ReaderTextMeasurer &measurer, QStringView text, qreal width)
        : m_measurer(measurer)
        , m_text(text)
        , m_width(width)
    { }

    qreal height(qsizetype length) const override { return m_measurer.height(m_text.left(length), m_width); }

private:
    const ReaderTextMeasurer &m_measurer;
    QStringView m_text;
    qreal m_width;
};

// Answers from stored line starts with two binary searches and no new layout. The paragraphs must
// be sorted by start. Heights never fall as the length grows, which the page search in ReaderUtils
// depends on.
class LaidOutPrefixes final : public ReaderTextMeasurer::Prefixes
{
public:
    struct Paragraph
    {
        qsizetype start = 0;
        qsizetype length = 0;
        // Lines of the paragraphs before this one.
        int linesBefore = 0;
        // Where each line starts, relative to the paragraph.
        QList<int> lineStarts;
    };

    LaidOutPrefixes(QStringView text, QList<Paragraph> paragraphs, qreal pitch)
        : m_text(text)
        , m_paragraphs(std::move(paragraphs))
        , m_pitch(pitch)
    { }

    qreal height(qsizetype length) const override
    {
        // No text is one line high, as in height().
        if (length <= 0)
            return m_pitch;
        const qsizetype last = std::min(length, m_text.size()) - 1;
        // The paragraph holding the last unit: the last one starting at or before it.
        const auto it = std::upper_bound(m_paragraphs.cbegin(), m_paragraphs.cend(), last,
                            [](qsizetype pos, const Paragraph &p) { return pos < p.start; })
            - 1;
        if (last >= it->start + it->length) // the "\n" after it: an empty line follows
            return (it->linesBefore + it->lineStarts.size() + 1) * m_pitch;
        const qsizetype offset = last - it->start;
        // The search lands one past the line holding offset, which makes the difference a count:
        // with line starts 0, 10, 20 and offset 12 it is 2, and with 3 lines before the paragraph
        // the height is 5 pitches.
        const auto line = std::upper_bound(it->lineStarts.cbegin(), it->lineStarts.cend(), offset);
        return (it->linesBefore + (line - it->lineStarts.cbegin())) * m_pitch;
    }

private:
    QStringView m_text;
    QList<Paragraph> m_paragraphs;
    qreal m_pitch;
};

} // namespace

std::unique_ptr<ReaderTextMeasurer::Prefixes> ReaderTextMeasurer::prefixes(QStringView text, qreal width) const
{
    return std::make_unique<SeparatePrefixes>(*this, text, width);
}

ReaderTextLayout::ReaderTextLayout(const OvTextStyle &style)
    : m_style(style)
{
    const qreal size = style.fontSize.value_or(16);
    m_font = style.toFont(size);
    const qreal pixelSize = OvFontUtils::pixelSizeOf(m_font);
    if (OvFontUtils::isFractional(m_font)) {
        // The enlarged size must be a whole number, and m_factor is taken from the rounded value
        // so the drawn size stays exact: 16.15 gives 129 (from 129.2) and a factor of 16.15 / 129.
        // The minimum of 1 keeps the division valid.
        const int big = std::max(1, int(std::lround(pixelSize * 8)));
        m_font.setPixelSize(big);
        m_factor = pixelSize / big;
        // Letter spacing is in the font's own pixels: it grows with the font.
        if (style.letterSpacing)
            m_font.setLetterSpacing(QFont::AbsoluteSpacing, *style.letterSpacing / m_factor);
    }
    // style.height is a multiple of the font size: 16 px at 1.5 gives a pitch of 24. Without it
    // the font's own line spacing is used, scaled back to logical pixels.
    m_pitch = style.height ? pixelSize * *style.height : QFontMetricsF(m_font).lineSpacing() * m_factor;
}

int ReaderTextLayout::lineCount(QStringView text, qreal width) const
{
    int lines = 0;
    const qreal w = width / m_factor;
    forEachParagraph(
        text, [&](qsizetype, QStringView paragraph) { lines += layoutParagraph(paragraph, m_font, w, [](int) {}); });
    return lines;
}

qreal ReaderTextLayout::height(QStringView text, qreal width) const
{
    return lineCount(text, width) * m_pitch;
}

QSizeF ReaderTextLayout::singleLine(QStringView text) const
{
    // The text is not split at "\n" here, so the height is one pitch whatever it holds.
    const qreal width = QFontMetricsF(m_font).horizontalAdvance(text.toString()) * m_factor;
    return {width, m_pitch};
}

std::unique_ptr<ReaderTextMeasurer::Prefixes> ReaderTextLayout::prefixes(QStringView text, qreal width) const
{
    QList<LaidOutPrefixes::Paragraph> paragraphs;
    int lines = 0;
    const qreal w = width / m_factor;
    forEachParagraph(text, [&](qsizetype start, QStringView paragraph) {
        LaidOutPrefixes::Paragraph p;
        p.start = start;
        p.length = paragraph.size();
        // Taken before lines grows, so that it counts the earlier paragraphs only.
        p.linesBefore = lines;
        lines += layoutParagraph(paragraph, m_font, w, [&p](int lineStart) { p.lineStarts.append(lineStart); });
        paragraphs.append(std::move(p));
    });
    return std::make_unique<LaidOutPrefixes>(text, std::move(paragraphs), m_pitch);
}

// firstLine counts from the start of the whole text; times m_pitch it gives the paragraph's top in
// logical pixels.
struct ReaderLaidText::Paragraph
{
    std::unique_ptr<QTextLayout> layout; // null for an empty paragraph
    int firstLine = 0;
    int lines = 1;
};

// These members are defaulted here because the vector needs the complete Paragraph type to move or
// destroy its elements.
ReaderLaidText::ReaderLaidText() = default;
ReaderLaidText::ReaderLaidText(ReaderLaidText &&) noexcept = default;
ReaderLaidText &ReaderLaidText::operator=(ReaderLaidText &&) noexcept = default;
ReaderLaidText::~ReaderLaidText() = default;

ReaderLaidText ReaderTextLayout::layOut(QStringView text, qreal width, Qt::Alignment alignment, int maxLines) const
{
    ReaderLaidText laid;
    laid.m_style = m_style;
    laid.m_factor = m_factor;
    laid.m_pitch = m_pitch;
    laid.m_width = width;
    laid.m_alignment = alignment;
    const QFontMetricsF fm(m_font);
    // Half of what the pitch leaves over around the glyphs, which centres them in the line; it is
    // negative when the pitch is smaller than ascent plus descent.
    const qreal inset = (m_pitch - (fm.ascent() + fm.descent()) * m_factor) / 2;
    const qreal w = width / m_factor;
    bool full = false;
    forEachParagraph(text, [&](qsizetype start, QStringView paragraph) {
        // forEachParagraph() cannot be stopped early, so the paragraphs after the limit are passed
        // over here.
        if (full) {
            laid.m_cut = true;
            return;
        }
        // Reached when the limit falls exactly between paragraphs: "a\nb" with a limit of 1 keeps
        // "a" and its newline, so m_length stays 2. A negative maxLines means no limit.
        if (maxLines >= 0 && laid.m_lines >= maxLines) {
            full = true;
            laid.m_cut = true;
            return;
        }
        ReaderLaidText::Paragraph p;
        p.firstLine = laid.m_lines;
        if (paragraph.isEmpty()) {
            laid.m_lines += 1;
            laid.m_length = start + 1;
            laid.m_paragraphs.push_back(std::move(p));
            return;
        }
        p.layout = std::make_unique<QTextLayout>(paragraph.toString(), m_font);
        QTextOption option(Qt::AlignLeft);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        option.setTextDirection(Qt::LeftToRight);
        p.layout->setTextOption(option);
        p.layout->beginLayout();
        int lines = 0;
        qsizetype end = start;
        while (true) {
            // Tested before createLine(), so the layout holds no line beyond the limit.
            if (maxLines >= 0 && laid.m_lines + lines >= maxLines)
                break;
            QTextLine line = p.layout->createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(w);
            qreal x = 0;
            if (alignment & Qt::AlignHCenter)
                x = (w - line.naturalTextWidth()) / 2;
            else if (alignment & Qt::AlignRight)
                x = w - line.naturalTextWidth();
            // Every baseline on a whole pixel, so that no line is drawn fainter or heavier than another.
            const qreal baseline = std::round((laid.m_lines + lines) * m_pitch + inset + fm.ascent() * m_factor);
            // setPosition() takes the line's top in layout space, hence the division and the
            // ascent. The row is counted over the whole text, so draw() can paint each paragraph
            // at (0, 0) and rounding does not add up from line to line.
            line.setPosition(QPointF(x, baseline / m_factor - line.ascent()));
            end = start + line.textStart() + line.textLength();
            ++lines;
        }
        p.layout->endLayout();
        p.lines = std::max(lines, 1);
        laid.m_lines += p.lines;
        if (end < start + paragraph.size()) {
            // The line limit stopped the layout inside this paragraph.
            full = true;
            laid.m_cut = true;
            laid.m_length = end;
        } else {
            // The "\n" after a paragraph laid out whole belongs to the laid-out text.
            laid.m_length = start + paragraph.size() + 1;
        }
        laid.m_paragraphs.push_back(std::move(p));
    });
    // The last paragraph has no "\n" after it: "ab" was counted as 3 and becomes 2.
    laid.m_length = std::min(laid.m_length, text.size());
    return laid;
}

void ReaderLaidText::draw(QPainter &painter, QPointF topLeft, const QRectF &visible) const
{
    const auto paint = [&](QPointF origin, const QColor &color) {
        painter.save();
        painter.translate(origin);
        painter.scale(m_factor, m_factor);
        painter.setPen(color);
        for (const Paragraph &p : m_paragraphs) {
            if (!p.layout)
                continue;
            if (!visible.isEmpty()) {
                const qreal top = p.firstLine * m_pitch;
                const qreal bottom = (p.firstLine + p.lines) * m_pitch;
                // One pitch of margin is kept on both sides for glyphs that reach out of their
                // line: with a pitch of 20 and 100 to 200 in view, paragraphs ending above 80 or
                // starting below 220 are skipped.
                if (bottom < visible.top() - m_pitch || top > visible.bottom() + m_pitch)
                    continue;
            }
            if (visible.isEmpty()) {
                p.layout->draw(&painter, QPointF(0, 0));
            } else {
                // A long paragraph draws only its lines in view.
                const QRectF clip(visible.left() / m_factor, (visible.top() - m_pitch) / m_factor,
                    visible.width() / m_factor, (visible.height() + 2 * m_pitch) / m_factor);
                p.layout->draw(&painter, QPointF(0, 0), {}, clip);
            }
        }
        painter.restore();
    };
    // Shadows go first so that the text covers them. Their offset is added before scaling and so
    // stays in logical pixels.
    for (const OvTextShadow &shadow : m_style.shadows)
        paint(topLeft + shadow.offset, shadow.color);
    paint(topLeft, m_style.paintColor());
}

void ReaderTextLayout::draw(QPainter &painter, QPointF topLeft, QStringView text, qreal width) const
{
    // Lays the text out on every call; for repeated painting keep the result of layOut() instead.
    layOut(text, width).draw(painter, topLeft);
}

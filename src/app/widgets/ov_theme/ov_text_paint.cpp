/*
 * Breaks plain text into lines, then measures or draws them, with fractional font sizes supported.
 * The three public entry points turn the style's font into a Geometry and hand it to the same line
 * breaker, so a measured text breaks just as the drawn one does at equal width and style. Wrapping
 * and font metrics work in the layout font's enlarged space; multiplying by the factor brings
 * lengths back to the caller's space, and dividing by it goes the other way. Nothing is kept
 * between calls.
 */
#include "widgets/ov_theme/ov_text_paint.h"

#include <cmath>

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include "widgets/ov_theme/ov_font_utils.h"

namespace {

// How the text is really laid out: a font of a whole pixel size, and the factor from its space to ours. A
// fractional size is laid out at eight times the size and drawn scaled down.
struct Geometry
{
    QFont font;
    qreal factor = 1;
    qreal pixelSize = 0;
};

Geometry geometryOf(const QFont &font)
{
    Geometry g;
    g.font = font;
    g.pixelSize = OvFontUtils::pixelSizeOf(font);
    if (OvFontUtils::isFractional(font)) {
        // At 13.3 px, big is lround(106.4) = 106 and the factor 13.3 / 106, a little over 1/8, so
        // the rounding cancels out and the text still comes out at 13.3 px. The floor of 1 keeps
        // the division and setPixelSize valid for tiny sizes.
        const int big = std::max(1, int(std::lround(g.pixelSize * 8)));
        g.font.setPixelSize(big);
        g.factor = g.pixelSize / big;
    }
    return g;
}

qreal pitchOf(const OvTextPaint::Style &style, const Geometry &g)
{
    // A 14 px font with lineHeight 1.5 gives a pitch of 21. The fallback reads metrics of the
    // enlarged font, so it has to be scaled back.
    if (style.lineHeight > 0)
        return g.pixelSize * style.lineHeight;
    return QFontMetricsF(g.font).lineSpacing() * g.factor;
}

// The lines in the layout font's own space.
QStringList layoutLines(const QString &text, qreal width, const OvTextPaint::Style &style, const Geometry &g)
{
    QStringList result;
    if (text.isEmpty() || width <= 0)
        return result;
    const qreal w = width / g.factor;
    QTextLayout layout(text, g.font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QList<QPair<int, int>> ranges;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width must be set before the range is read: it decides how much text the line takes,
        // and where the next one starts.
        line.setLineWidth(w);
        ranges.append({line.textStart(), line.textLength()});
    }
    layout.endLayout();
    const QFontMetricsF fm(g.font);
    const qsizetype count = ranges.size();
    for (qsizetype i = 0; i < count; ++i) {
        // With maxLines 2 and three wrapped lines, the second takes all the text from its own
        // start, joined into one line and elided to the width. Exactly two wrapped lines skip this
        // branch and stay whole.
        if (style.maxLines > 0 && i == style.maxLines - 1 && count > style.maxLines) {
            const QString rest = text.mid(ranges.at(i).first).simplified();
            result.append(fm.elidedText(rest, Qt::ElideRight, w));
            break;
        }
        QString piece = text.mid(ranges.at(i).first, ranges.at(i).second);
        // Trailing blanks belong to the wrapped range but would widen the line and push centred or
        // right-aligned text to the left.
        while (piece.endsWith(QLatin1Char('\n')) || piece.endsWith(QLatin1Char(' ')))
            piece.chop(1);
        result.append(piece);
    }
    return result;
}

} // namespace

QStringList OvTextPaint::lines(const QString &text, qreal width, const Style &style)
{
    return layoutLines(text, width, style, geometryOf(style.font));
}

QSizeF OvTextPaint::measure(const QString &text, qreal width, const Style &style)
{
    const Geometry g = geometryOf(style.font);
    const QStringList ls = layoutLines(text, width, style, g);
    const QFontMetricsF fm(g.font);
    qreal w = 0;
    for (const QString &l : ls)
        w = std::max(w, fm.horizontalAdvance(l) * g.factor);
    return {std::min(w, width), ls.size() * pitchOf(style, g)};
}

void OvTextPaint::draw(QPainter &painter, const QRectF &rect, const QString &text, const Style &style)
{
    const Geometry g = geometryOf(style.font);
    const QStringList ls = layoutLines(text, rect.width(), style, g);
    if (ls.isEmpty())
        return;
    const QFontMetricsF fm(g.font);
    const qreal pitch = pitchOf(style, g);
    // Text taller than the rect is not clipped here: centred, 30 px of lines in a 20 px rect start
    // 5 px above it.
    const qreal total = ls.size() * pitch;
    qreal top = rect.top();
    if (style.alignment & Qt::AlignVCenter)
        top = rect.top() + (rect.height() - total) / 2;
    else if (style.alignment & Qt::AlignBottom)
        top = rect.bottom() - total;
    // The glyphs sit in the middle of each line box: extra line height is shared above and below.
    const qreal inset = (pitch - (fm.ascent() + fm.descent()) * g.factor) / 2;
    painter.save();
    painter.setFont(g.font);
    for (const QString &line : ls) {
        const qreal w = fm.horizontalAdvance(line) * g.factor;
        qreal x = rect.left();
        if (style.alignment & Qt::AlignHCenter)
            x = rect.left() + (rect.width() - w) / 2;
        else if (style.alignment & Qt::AlignRight)
            x = rect.right() - w;
        const QPointF baseline(x, top + inset + fm.ascent() * g.factor);
        painter.save();
        // The move comes before the scaling because the baseline is in the caller's coordinates.
        // The inner save and restore keep one line's transform from piling onto the next.
        painter.translate(baseline);
        painter.scale(g.factor, g.factor);
        painter.drawText(QPointF(0, 0), line);
        painter.restore();
        top += pitch;
    }
    painter.restore();
}

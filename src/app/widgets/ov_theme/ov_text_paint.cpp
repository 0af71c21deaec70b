#include "widgets/ov_theme/ov_text_paint.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include "widgets/ov_theme/ov_font.h"

namespace {

qreal pitchOf(const OvTextPaint::Style &style)
{
    const QFontMetricsF fm(style.font);
    if (style.lineHeight > 0)
        return OvFont::pixelSizeOf(style.font) * style.lineHeight;
    return fm.lineSpacing();
}

} // namespace

QStringList OvTextPaint::lines(const QString &text, qreal width, const Style &style)
{
    QStringList result;
    if (text.isEmpty() || width <= 0)
        return result;
    QTextLayout layout(text, style.font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QList<QPair<int, int>> ranges;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        ranges.append({line.textStart(), line.textLength()});
    }
    layout.endLayout();
    const QFontMetricsF fm(style.font);
    const qsizetype count = ranges.size();
    for (qsizetype i = 0; i < count; ++i) {
        if (style.maxLines > 0 && i == style.maxLines - 1 && count > style.maxLines) {
            const QString rest = text.mid(ranges.at(i).first).simplified();
            result.append(fm.elidedText(rest, Qt::ElideRight, width));
            break;
        }
        QString piece = text.mid(ranges.at(i).first, ranges.at(i).second);
        while (piece.endsWith(QLatin1Char('\n')) || piece.endsWith(QLatin1Char(' ')))
            piece.chop(1);
        result.append(piece);
    }
    return result;
}

QSizeF OvTextPaint::measure(const QString &text, qreal width, const Style &style)
{
    const QStringList ls = lines(text, width, style);
    const QFontMetricsF fm(style.font);
    qreal w = 0;
    for (const QString &l : ls)
        w = std::max(w, fm.horizontalAdvance(l));
    return {std::min(w, width), ls.size() * pitchOf(style)};
}

void OvTextPaint::draw(QPainter &painter, const QRectF &rect, const QString &text, const Style &style)
{
    const QStringList ls = lines(text, rect.width(), style);
    if (ls.isEmpty())
        return;
    painter.save();
    painter.setFont(style.font);
    const QFontMetricsF fm(style.font);
    const qreal pitch = pitchOf(style);
    const qreal total = ls.size() * pitch;
    qreal top = rect.top();
    if (style.alignment & Qt::AlignVCenter)
        top = rect.top() + (rect.height() - total) / 2;
    else if (style.alignment & Qt::AlignBottom)
        top = rect.bottom() - total;
    // The glyphs sit in the middle of each line box, as extra line height is shared above and below.
    const qreal inset = (pitch - (fm.ascent() + fm.descent())) / 2;
    for (const QString &line : ls) {
        const qreal w = fm.horizontalAdvance(line);
        qreal x = rect.left();
        if (style.alignment & Qt::AlignHCenter)
            x = rect.left() + (rect.width() - w) / 2;
        else if (style.alignment & Qt::AlignRight)
            x = rect.right() - w;
        painter.drawText(QPointF(x, top + inset + fm.ascent()), line);
        top += pitch;
    }
    painter.restore();
}

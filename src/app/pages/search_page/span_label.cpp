/*
 * Paints a row of text runs on one line, each in its own colour or in the label's default. The
 * size hints and the painting measure with the same font, so the hint's height suits what is
 * drawn. When the joined text is wider than the widget, painting stops inside the run that crosses
 * the edge and closes with an ellipsis.
 */
#include "pages/search_page/span_label.h"

#include <QFontMetricsF>
#include <QPainter>

SpanLabel::SpanLabel(QList<TextSpan> spans, QFont font, QColor color, QWidget *parent)
    : QWidget(parent)
    , m_spans(std::move(spans))
    , m_font(std::move(font))
    , m_color(color)
{
    // Ignored lets a layout give the label any width, however long its text; painting then adapts
    // to the width it got.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

QString SpanLabel::text() const
{
    QString text;
    for (const TextSpan &span : m_spans)
        text += span.text;
    return text;
}

QSize SpanLabel::sizeHint() const
{
    const QFontMetricsF metrics(m_font);
    // The casts drop fractions, so 1 is added to the width to keep a text at its hinted size from
    // being cut.
    return QSize(int(metrics.horizontalAdvance(text())) + 1, int(metrics.height()) + 2);
}

QSize SpanLabel::minimumSizeHint() const
{
    return QSize(0, sizeHint().height());
}

void SpanLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setFont(m_font);
    const QFontMetricsF metrics(m_font);
    const qreal ellipsis = metrics.horizontalAdvance(QStringLiteral("…"));
    const qreal baseline = (height() - metrics.height()) / 2 + metrics.ascent();
    const qreal total = metrics.horizontalAdvance(text());
    const bool cut = total > width();
    // Room for the ellipsis is held back only when the text is too wide: at width 100 with an
    // ellipsis of 10, runs stop at 90.
    const qreal limit = cut ? width() - ellipsis : width();
    qreal x = 0;
    for (const TextSpan &span : m_spans) {
        if (span.text.isEmpty())
            continue;
        painter.setPen(span.color ? QColor::fromRgba(*span.color) : m_color);
        const qreal advance = metrics.horizontalAdvance(span.text);
        if (x + advance <= limit) {
            painter.drawText(QPointF(x, baseline), span.text);
            x += advance;
            continue;
        }
        // The run that crosses the edge: as many whole characters as fit, then the ellipsis.
        QString piece;
        for (const QChar ch : span.text) {
            if (x + metrics.horizontalAdvance(piece + ch) > limit)
                break;
            piece += ch;
        }
        painter.drawText(QPointF(x, baseline), piece);
        x += metrics.horizontalAdvance(piece);
        break;
    }
    if (cut) {
        // The ellipsis takes the default colour even if the run it cuts has its own.
        painter.setPen(m_color);
        painter.drawText(QPointF(x, baseline), QStringLiteral("…"));
    }
}

/*
 * Paints a stored text through a ReaderTextLayout built anew on each call, saving and restoring
 * the painter's state around it.
 */
#include "pages/reader_page/reader_text_painter.h"

#include <QPainter>

#include "pages/reader_page/reader_text_layout.h"

ReaderTextPainter::ReaderTextPainter(QString text, OvTextStyle style)
    : m_text(std::move(text))
    , m_style(std::move(style))
{ }

void ReaderTextPainter::paint(QPainter &painter, QPointF topLeft, qreal width) const
{
    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing);
    ReaderTextLayout(m_style).draw(painter, topLeft, m_text, width);
    painter.restore();
}

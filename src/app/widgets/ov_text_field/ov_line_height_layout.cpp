#include "widgets/ov_text_field/ov_line_height_layout.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

OvLineHeightLayout::OvLineHeightLayout(QTextDocument *document)
    : QPlainTextDocumentLayout(document)
{ }

void OvLineHeightLayout::setLineHeight(qreal pixels)
{
    pixels = qMax<qreal>(0, pixels);
    if (qFuzzyCompare(pixels + 1, m_lineHeight + 1))
        return;
    m_lineHeight = pixels;
    // Laid-out lines are moved to the new pitch when Qt next asks for their block; nothing is laid out again.
    requestUpdate();
    Q_EMIT documentSizeChanged(documentSize());
}

qreal OvLineHeightLayout::linePitch(const QTextBlock &block) const
{
    if (m_lineHeight > 0)
        return m_lineHeight;
    const QTextLayout *layout = block.layout();
    return layout && layout->lineCount() > 0 ? layout->lineAt(0).height() : 0;
}

QRectF OvLineHeightLayout::blockBoundingRect(const QTextBlock &block) const
{
    const QRectF natural = QPlainTextDocumentLayout::blockBoundingRect(block);
    if (m_lineHeight <= 0 || !block.isValid() || !block.isVisible())
        return natural;
    QTextLayout *layout = block.layout();
    const int lines = layout->lineCount();
    if (lines == 0)
        return natural;
    for (int i = 0; i < lines; ++i) {
        QTextLine line = layout->lineAt(i);
        const qreal y = i * m_lineHeight + (m_lineHeight - line.height());
        if (line.y() != y)
            line.setPosition(QPointF(line.x(), y));
    }
    qreal height = lines * m_lineHeight;
    if (!block.next().isValid())
        height += document()->documentMargin();
    return QRectF(0, 0, natural.width(), height);
}

void OvLineHeightLayout::documentChanged(int from, int charsRemoved, int charsAdded)
{
    // The change covers [from, from + charsAdded) of the new text (charsRemoved is the old length of that range).
    // The base class takes charsRemoved + charsAdded characters from `from` as changed, which for a change that
    // replaces text (every input-method commit reports its whole paragraph that way) runs into the following
    // paragraphs: they were laid out again and the whole view repainted at each keystroke. A change of no length
    // still names the paragraph it happened in.
    Q_UNUSED(charsRemoved);
    QPlainTextDocumentLayout::documentChanged(from, 0, qMax(charsAdded, 1));
}

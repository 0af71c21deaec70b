#include "widgets/ov_text_field/ov_line_height_layout.h"

#include <cmath>

#include <QSignalBlocker>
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

void OvLineHeightLayout::setBottomSpace(qreal pixels)
{
    pixels = std::isfinite(pixels) ? qMax<qreal>(0, pixels) : 0;
    if (qFuzzyCompare(pixels + 1, m_bottomSpace + 1))
        return;
    m_bottomSpace = pixels;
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
    // The base class lays out a block that has no lines yet.
    if (block.isValid() && block.layout()->lineCount() == 0)
        m_laidOut += block.length();
    QRectF natural = QPlainTextDocumentLayout::blockBoundingRect(block);
    const bool last = block.isValid() && !block.next().isValid();
    if (last)
        natural.setHeight(natural.height() + m_bottomSpace);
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
    if (last)
        height += document()->documentMargin() + m_bottomSpace;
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
    charsAdded = qMax(charsAdded, 1);
    QTextDocument *doc = document();
    const QTextBlock first = doc->findBlock(from);
    const QTextBlock last = doc->findBlock(from + charsAdded - 1);
    // A change inside a few paragraphs that keeps their number (one paragraph typed in, or a piece boundary of a
    // long paragraph moved) lays out just those.
    constexpr int fewBlocks = 3;
    const bool inFewBlocks = first.isValid() && last.isValid() && doc->blockCount() == m_blockCount
        && last.blockNumber() - first.blockNumber() < fewBlocks;
    m_blockCount = doc->blockCount();
    if (!inFewBlocks) {
        QPlainTextDocumentLayout::documentChanged(from, 0, charsAdded);
        return;
    }
    // Inside one paragraph the base class lays it out again and, when its line count changed, asks every view to
    // repaint all of itself; the lines above the paragraph stay where they are, so only it and what follows it
    // are given to repaint.
    const QSizeF sizeBefore = documentSize();
    bool resized = false;
    for (QTextBlock block = first;; block = block.next()) {
        // The line count the block was last laid out with (its layout may have been cleared by the change, as a
        // composition does; a block the change made counts one line).
        const int before = block.lineCount();
        m_laidOut += block.length();
        {
            const QSignalBlocker quiet(this);
            QPlainTextDocumentLayout::documentChanged(block.position(), 0, 1);
        }
        resized = resized || block.lineCount() != before;
        if (block == last)
            break;
    }
    // The size also follows the longest line (a single-line field scrolls along it).
    if (documentSize() != sizeBefore)
        Q_EMIT documentSizeChanged(documentSize());
    if (resized) {
        Q_EMIT blockResized(first);
        return;
    }
    for (QTextBlock block = first;; block = block.next()) {
        Q_EMIT updateBlock(block);
        if (block == last)
            break;
    }
}

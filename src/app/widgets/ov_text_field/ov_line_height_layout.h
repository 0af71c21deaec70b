#pragma once

#include <QPlainTextDocumentLayout>

// A plain-text layout whose lines all stand one fixed pitch apart, across wrapped lines and paragraphs alike.
// QPlainTextEdit ignores the line height of block formats; painting, the caret, hit tests and scrolling all go
// through blockBoundingRect() and the line positions, so fixing both here gives every one of them the pitch.
// Line i of a block sits at i * pitch with the extra space above its glyphs; a block is lines * pitch high.
// Only the blocks Qt asks about are touched, never the whole document. A blank of its own height may follow the
// last block: the view then scrolls on past the end of the text by that much.
class OvLineHeightLayout final : public QPlainTextDocumentLayout
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OvLineHeightLayout)

public:
    explicit OvLineHeightLayout(QTextDocument *document);

    // 0: each line keeps its natural height.
    qreal lineHeight() const { return m_lineHeight; }
    void setLineHeight(qreal pixels);

    qreal bottomSpace() const { return m_bottomSpace; }
    void setBottomSpace(qreal pixels);

    // Distance between two lines of the block: the fixed pitch, or the natural height of its first line.
    qreal linePitch(const QTextBlock &block) const;

    QRectF blockBoundingRect(const QTextBlock &block) const override;

    // Characters of the blocks laid out so far: what Qt has shaped and broken into lines for this document, the
    // work a change or a look at the text cost (read by tests and benchmarks).
    qint64 laidOutCharacters() const { return m_laidOut; }

Q_SIGNALS:
    // An edit inside the paragraph changed its number of lines: it and everything below it moved on screen,
    // nothing above it did.
    void blockResized(const QTextBlock &block);

protected:
    void documentChanged(int from, int charsRemoved, int charsAdded) override;

private:
    qreal m_lineHeight = 0;
    qreal m_bottomSpace = 0;
    int m_blockCount = 1;
    mutable qint64 m_laidOut = 0;
};

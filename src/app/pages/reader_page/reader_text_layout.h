#pragma once

#include <memory>
#include <vector>

#include <QFont>
#include <QRectF>
#include <QSizeF>
#include <QStringView>

#include "widgets/ov_text/ov_text_style.h"

class QPainter;

// How tall a text is when laid out in one style: what the page cutter asks. Each "\n" starts a new line, so a text
// that ends in one ends in an empty line, and an empty text is one line high.
class ReaderTextMeasurer
{
public:
    // The heights of the beginnings of one text at one width. The text must outlive the object.
    class Prefixes
    {
    public:
        virtual ~Prefixes() = default;
        // Height of the first length UTF-16 units.
        virtual qreal height(qsizetype length) const = 0;
    };

    virtual ~ReaderTextMeasurer() = default;

    virtual qreal height(QStringView text, qreal width) const = 0;
    // Width and height of the text on one line without a width limit.
    virtual QSizeF singleLine(QStringView text) const = 0;
    // By default each beginning is laid out on its own; a measurer may lay the text out once instead.
    virtual std::unique_ptr<Prefixes> prefixes(QStringView text, qreal width) const;
};

// A text laid out once by ReaderTextLayout, to be painted many times (a long text paints only the lines in view).
class ReaderLaidText final
{
public:
    ReaderLaidText();
    ReaderLaidText(ReaderLaidText &&) noexcept;
    ReaderLaidText &operator=(ReaderLaidText &&) noexcept;
    ~ReaderLaidText();

    int lineCount() const { return m_lines; }
    qreal height() const { return m_lines * m_pitch; }
    // How many UTF-16 units the lines laid out hold (less than the text when a line limit stopped the layout).
    qsizetype laidOutLength() const { return m_length; }
    // Whether a line limit left part of the text out.
    bool isCut() const { return m_cut; }

    // Paints the lines that cross visible (in the text's own coordinates; empty: every line) from topLeft.
    void draw(QPainter &painter, QPointF topLeft, const QRectF &visible = QRectF()) const;

private:
    friend class ReaderTextLayout;

    struct Paragraph;

    std::vector<Paragraph> m_paragraphs;
    OvTextStyle m_style;
    qreal m_factor = 1;
    qreal m_pitch = 0;
    qreal m_width = 0;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    int m_lines = 0;
    qsizetype m_length = 0;
    bool m_cut = false;
};

// The text of a reading page in its style, laid out left to right in lines of a fixed pitch (font size x line
// height): measures for the page cutter and paints the page, so that what was cut is what is drawn.
//
// Fractional font sizes are laid out at eight times the size and drawn scaled down, so 16.15 px stays 16.15 px.
class ReaderTextLayout final : public ReaderTextMeasurer
{
public:
    explicit ReaderTextLayout(const OvTextStyle &style);

    const OvTextStyle &style() const { return m_style; }
    qreal pitch() const { return m_pitch; }

    qreal height(QStringView text, qreal width) const override;
    QSizeF singleLine(QStringView text) const override;
    // Lays the whole text out once; a beginning's height is read off the lines of that layout. It never comes out
    // lower than the beginning laid out alone would be, so a page cut with it always fits.
    std::unique_ptr<Prefixes> prefixes(QStringView text, qreal width) const override;

    // The number of lines the text takes at the width.
    int lineCount(QStringView text, qreal width) const;
    // Lays the text out at the width for painting, each line aligned as asked (left, centred or right). With a
    // line limit the layout stops after that many lines, at a line's end.
    ReaderLaidText layOut(
        QStringView text, qreal width, Qt::Alignment alignment = Qt::AlignLeft, int maxLines = -1) const;
    // Paints the text from the top-left corner at the width, without clipping: its shadows, then the glyphs in the
    // style's colour.
    void draw(QPainter &painter, QPointF topLeft, QStringView text, qreal width) const;

private:
    OvTextStyle m_style;
    QFont m_font;
    // Layout space to logical pixels.
    qreal m_factor = 1;
    qreal m_pitch = 0;
};

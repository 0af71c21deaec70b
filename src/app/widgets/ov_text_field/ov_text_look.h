#pragma once

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QTextLayout>

class QPainter;
class QTextLine;

// How a text view draws its glyphs beyond their font and colour: shadows beneath them (the glyphs again in the
// shadow's colour, moved by its offset), and a blur that acts only inside their outlines, which fades their edges
// and so thins them. A plain look draws exactly what QTextLine::draw and QTextLayout::draw draw.
struct OvTextLook
{
    struct Shadow
    {
        QColor color;
        QPointF offset;
        bool operator==(const Shadow &) const = default;
    };
    QList<Shadow> shadows;
    // Sigma of the inner blur in logical pixels; 0 for none.
    qreal innerBlur = 0;

    bool operator==(const OvTextLook &) const = default;

    bool isPlain() const { return shadows.isEmpty() && innerBlur <= 0; }
    // How far beyond the glyphs' own box the look may set pixels, in logical pixels.
    qreal reach() const;

    // Draws the line at the position in the painter's pen.
    void draw(QPainter &painter, const QTextLine &line, const QPointF &position) const;
    // Draws a paragraph as QTextLayout::draw does, the selections over the text.
    void draw(QPainter &painter, const QTextLayout &layout, const QPointF &position,
        const QList<QTextLayout::FormatRange> &selections, const QRectF &clip) const;

private:
    void drawThinned(QPainter &painter, const QTextLine &line, const QPointF &position) const;
};

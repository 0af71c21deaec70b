#pragma once

#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

// Plain text laid out in lines of a fixed height (font size x line-height factor), at most maxLines of them, the
// last one ending in an ellipsis when the text does not fit.
class OvTextPaint final
{
public:
    struct Style
    {
        QFont font;
        qreal lineHeight = 0; // factor of the font's pixel size; 0 uses the font's own line spacing
        int maxLines = 0;     // 0: no limit
        Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    };

    // The size the text takes when wrapped at the width.
    static QSizeF measure(const QString &text, qreal width, const Style &style);
    // Draws the text in the rect with the painter's pen, aligned as the style says.
    static void draw(QPainter &painter, const QRectF &rect, const QString &text, const Style &style);
    // The lines as they are drawn (elided last line included); for tests.
    static QStringList lines(const QString &text, qreal width, const Style &style);

private:
    OvTextPaint() = delete;
};

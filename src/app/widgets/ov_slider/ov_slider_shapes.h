#pragma once

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

class QPainter;

// The slider thumb the theme installs: a filled circle with a ring, 9 by 9 whatever the state.
class OvSliderThumbShape final
{
public:
    qreal radius = 4.5;
    QColor fillColor;
    QColor borderColor;

    QSizeF getPreferredSize() const { return QSizeF(2 * radius, 2 * radius); }
    void paint(QPainter &painter, const QPointF &center) const;
};

// The slider track the theme installs: the part up to the thumb centre in the active colour, the rest in the
// inactive colour, each exactly as high as the track with round outer ends and square ends at the thumb.
class OvRoundedRectSliderTrackShape final
{
public:
    struct Colors
    {
        QColor active;
        QColor inactive;
    };

    // Nothing is drawn for a track without height.
    static void paint(QPainter &painter, const QRectF &track, qreal thumbX, const Colors &colors, bool rightToLeft);
    // The two parts as painted: first the active one, then the inactive one (either may be empty).
    static std::pair<QRectF, QRectF> parts(const QRectF &track, qreal thumbX, bool rightToLeft);
};

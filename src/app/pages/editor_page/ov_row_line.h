#pragma once

#include <functional>

#include <QColor>
#include <QList>
#include <QObject>
#include <QRectF>
#include <QSizeF>

class QPainter;
class QWidget;

// The rules of lined paper in one box (the body of the editor): where they lie and how they are drawn. The pitch
// follows the font size and the line spacing (round(0.95 x (1 + v / 25) x 0.95 x size)); the first rule lies at
// b - p / 4 + p, b being the centring offset (0.95 x size x 0.95 x v / 25 x 0.2) or 0; the next every p down to
// the box's height. A rule runs from x = 16 to width - 16, solid or in dashes of 5 with gaps of 3.
struct OvRowLinePainter
{
    double strokeWidth = 0.5;
    QColor color = Qt::black;
    bool dashed = false;
    double opacity = 0.3;
    bool centred = true;
    double fontSize = 16;
    qint64 rowSpacing = 18;

    // From the lined-paper settings, the editor font size and line spacing and the editor text colour.
    static OvRowLinePainter fromSettings();

    // The pitch in whole pixels; below 1 (a damaged or foreign preference) nothing is drawn.
    double pitch() const;
    double offset() const;
    double firstRule() const;
    bool drawsNothing() const { return !(pitch() >= 1) || !(strokeWidth > 0); }
    // The heights of the rules of a box of the given height that lie within [top, bottom], found without walking
    // the rules above top.
    QList<double> rulesWithin(double boxHeight, double top, double bottom) const;
    // Draws the rules of a box of the given size whose top left is at the painter's origin; only those that
    // cross the clip (in the same coordinates) are drawn.
    void paint(QPainter &painter, QSizeF boxSize, const QRectF &clip) const;
    void paint(QPainter &painter, QSizeF boxSize) const { paint(painter, boxSize, QRectF(QPointF(0, 0), boxSize)); }
};

// Lined paper under a text view. Installed on the widget that shows the text (for an OvPlainTextEdit its
// viewport), it paints the rules before the widget paints itself, so they lie under the text, and only those in
// the repainted area: the cost is that of the visible lines, whatever the length of the chapter.
//
// The box is the target's own rect unless a provider gives it: for a scrolling body, the rect of the whole text in
// the target's coordinates (its top moves up as the text scrolls, its height is the text's height). While
// editorRowLineShow is off it paints nothing and the target looks exactly as without it. The target repaints by
// itself when any setting the rules read changes.
class OvRowLine final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OvRowLine)

public:
    using BoxProvider = std::function<QRectF()>;

    // Owned by the target.
    explicit OvRowLine(QWidget *target, BoxProvider box = {});

    bool isShown() const;
    QRectF box() const;
    OvRowLinePainter currentPainter() const { return OvRowLinePainter::fromSettings(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_target;
    BoxProvider m_box;
};

#pragma once

#include <functional>

#include <QColor>
#include <QList>
#include <QObject>
#include <QRectF>
#include <QSizeF>

class QPainter;
class QWidget;

// The rules of lined paper in one box (the body of the editor): where they lie and how they are drawn. There is one
// rule under every line of text, in the blank between the line's characters and those of the next line: in the
// middle of that blank when centred, a quarter of the way down otherwise. The pitch is the text's own line pitch
// (the font size x 0.95 x (1 + v / 25)), so the rules never drift from the lines. A rule spans the box but for the
// inset at each side, solid or in dashes of 5 with gaps of 3.
struct OvRowLinePainter
{
    double strokeWidth = 0.5;
    QColor color = Qt::black;
    bool dashed = false;
    double opacity = 0.3;
    bool centred = true;
    double fontSize = 16;
    qint64 rowSpacing = 18;
    // The lines the rules go with: their pitch (0: the one the font size and line spacing give), and the top and
    // bottom of their characters' ink measured from a line's top (both 0 when not known: characters one font
    // size tall standing at the bottom of the line).
    double linePitch = 0;
    double inkTop = 0;
    double inkBottom = 0;
    double inset = 0;

    // From the lined-paper settings, the editor font size and line spacing and the editor text colour.
    static OvRowLinePainter fromSettings();

    // The distance between two rules; below 1 (a damaged or foreign preference) nothing is drawn.
    double pitch() const;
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

// The box the rules fill, in the target's coordinates, with what is known of the lines in it (see
// OvRowLinePainter): the box's top is the top of a line.
struct OvRowLineBox
{
    QRectF rect;
    double linePitch = 0;
    double inkTop = 0;
    double inkBottom = 0;
    double inset = 0;
};

// Lined paper under a text view. Installed on the widget that shows the text (for an OvPlainTextEdit its
// viewport), it paints the rules before the widget paints itself, so they lie under the text, and only those in
// the repainted area: the cost is that of the visible lines, whatever the length of the chapter.
//
// The box is the target's own rect unless a provider gives it: for a scrolling body, a rect whose top is the top of
// a line on screen, with the pitch and the ink of the body's lines. While
// editorRowLineShow is off it paints nothing and the target looks exactly as without it. The target repaints by
// itself when any setting the rules read changes.
class OvRowLine final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OvRowLine)

public:
    using BoxProvider = std::function<OvRowLineBox()>;

    // Owned by the target.
    explicit OvRowLine(QWidget *target, BoxProvider box = {});

    bool isShown() const;
    OvRowLineBox box() const;
    // The painter of the settings, fitted to the box's lines.
    OvRowLinePainter currentPainter() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static OvRowLinePainter painterFor(const OvRowLineBox &box);

    QWidget *m_target;
    BoxProvider m_box;
};

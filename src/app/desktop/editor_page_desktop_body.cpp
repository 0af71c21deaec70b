/*
 * Lays out the editing screen's three panes side by side with two painted lines between them.
 * Setters and resizes all end in relayout(), which asks displayWidths() for whole-pixel widths,
 * places panes and handles, and records the line positions that paintEvent() draws. Dragging a
 * handle changes nothing here: it is only emitted, and a new width takes effect when a setter is
 * called.
 */
#include "desktop/editor_page_desktop_body.h"

#include <cmath>

#include <QPainter>

#include "widgets/ov_drag/ov_drag.h"

// With both areas stored at 300 in a body of 902, the room for sides is 902 - 2 - 360 = 540, less
// than 600, so each becomes 300 * 540 / 600 = 270 (if minShrunkSide allows it) and the centre gets
// exactly 360.
EditorPageDesktopBody::Widths EditorPageDesktopBody::displayWidths(
    int bodyWidth, double left, double right, bool showLeft, bool showRight)
{
    Widths widths;
    widths.left = showLeft ? int(std::lround(left)) : 0;
    widths.right = showRight ? int(std::lround(right)) : 0;
    const int lines = 2;
    const int room = qMax(0, bodyWidth - lines - minCentreWidth);
    const int sides = widths.left + widths.right;
    if (sides > room && sides > 0) {
        // Both shrink in proportion, so the centre keeps its minimum.
        const auto shrunk = [room, sides](int side) {
            // Rounding down keeps the two sides from exceeding the room together. The outer qMin
            // stops the minimum from widening an area whose stored width is already smaller.
            return side > 0 ? qMin(side, qMax(minShrunkSide, int(std::floor(double(side) * room / sides)))) : 0;
        };
        widths.left = shrunk(widths.left);
        widths.right = shrunk(widths.right);
    }
    widths.centre = qMax(0, bodyWidth - lines - widths.left - widths.right);
    return widths;
}

EditorPageDesktopBody::EditorPageDesktopBody(QWidget *left, QWidget *centre, QWidget *right, QWidget *parent)
    : QWidget(parent)
    , m_left(left)
    , m_centre(centre)
    , m_right(right)
    , m_leftHandle(new OvDrag(nullptr, this))
    , m_rightHandle(new OvDrag(nullptr, this))
{
    for (QWidget *piece : {left, centre, right})
        piece->setParent(this);
    m_leftHandle->setObjectName(QStringLiteral("editorLeftHandle"));
    m_rightHandle->setObjectName(QStringLiteral("editorRightHandle"));
    connect(m_leftHandle, &OvDrag::dragUpdated, this, [this](const QPointF &delta) { Q_EMIT leftDragged(delta.x()); });
    connect(
        m_rightHandle, &OvDrag::dragUpdated, this, [this](const QPointF &delta) { Q_EMIT rightDragged(delta.x()); });
    connect(m_leftHandle, &OvDrag::doubleTapped, this, &EditorPageDesktopBody::leftReset);
    connect(m_rightHandle, &OvDrag::doubleTapped, this, &EditorPageDesktopBody::rightReset);
}

void EditorPageDesktopBody::setLeftWidth(double width, bool shown)
{
    m_leftWidth = width;
    m_showLeft = shown;
    relayout();
}

void EditorPageDesktopBody::setRightWidth(double width, bool shown)
{
    m_rightWidth = width;
    m_showRight = shown;
    relayout();
}

void EditorPageDesktopBody::setBorderColor(const QColor &color)
{
    m_border = color;
    update();
}

void EditorPageDesktopBody::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void EditorPageDesktopBody::relayout()
{
    const Widths w = displayWidths(width(), m_leftWidth, m_rightWidth, m_showLeft, m_showRight);
    const int h = height();
    m_left->setVisible(m_showLeft);
    m_right->setVisible(m_showRight);
    m_left->setGeometry(0, 0, w.left, h);
    m_line1 = w.left;
    m_centre->setGeometry(m_line1 + 1, 0, w.centre, h);
    m_line2 = m_line1 + 1 + w.centre;
    m_right->setGeometry(m_line2 + 1, 0, w.right, h);
    // Each handle covers the area's last 2 pixels, the line and the first 4 pixels of the centre.
    m_leftHandle->setVisible(m_showLeft);
    m_leftHandle->setGeometry(w.left - 2, 0, handleWidth, h);
    m_rightHandle->setVisible(m_showRight);
    // Mirrors the left handle: in a body of 902 with a right area of 270 it starts at 627,
    // covering centre pixels 627 to 630, the line at 631 and area pixels 632 and 633.
    m_rightHandle->setGeometry(width() - w.right + 2 - handleWidth, 0, handleWidth, h);
    // The handles overlap their neighbours, so they must be on top to receive the mouse there.
    m_leftHandle->raise();
    m_rightHandle->raise();
    update();
}

void EditorPageDesktopBody::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(QRect(m_line1, 0, 1, height()), m_border);
    p.fillRect(QRect(m_line2, 0, 1, height()), m_border);
}

/*
 * Paints a text button by hand and runs its action when a left click ends inside it. A press sets
 * m_pressed, while a release or the pointer leaving clears it; the same flag decides the pressed
 * fill and whether a release counts.
 */
#include "widgets/ov_dialog/ov_dialog_button.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

OvDialogButton::OvDialogButton(const QString &text, const QFont &font, QColor color, QColor pressedColor,
    OvDialogPaint::Corners corners, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent)
    , m_text(text)
    , m_font(font)
    , m_color(color)
    , m_pressedColor(pressedColor)
    , m_corners(corners)
    , m_onTap(std::move(onTap))
{
    setCursor(Qt::PointingHandCursor);
    // The label exists only as painted text, so assistive tools need it as a name.
    setAccessibleName(text);
}

QSize OvDialogButton::sizeHint() const
{
    const QFontMetrics metrics(m_font);
    // Room for 12 on either side of the text and 8 above and below.
    return {metrics.horizontalAdvance(m_text) + 24, metrics.height() + 16};
}

void OvDialogButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_pressed) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(OvDialogPaint::rounded(rect(), m_corners), m_pressedColor);
    }
    painter.setFont(m_font);
    painter.setPen(m_color);
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, m_text);
}

void OvDialogButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_pressed = true;
    update();
}

void OvDialogButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_pressed)
        return QWidget::mouseReleaseEvent(event);
    // Cleared before press(), because the action may delete this button and no member may be
    // touched afterwards.
    m_pressed = false;
    update();
    if (rect().contains(event->position().toPoint()))
        press();
}

void OvDialogButton::press()
{
    // Calling an empty std::function would throw.
    if (!m_onTap)
        return;
    // The action may close the dialog this button is in; keep a copy so the handler outlives its own call.
    const std::function<void()> onTap = m_onTap;
    onTap();
}

void OvDialogButton::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    // Coming back with the button still held does not restore the press; a new one is needed.
    if (m_pressed) {
        m_pressed = false;
        update();
    }
}

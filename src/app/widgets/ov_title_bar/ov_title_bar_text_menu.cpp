/*
 * Draws a text action and calls its handler when a left press is released inside it. The width
 * follows the text, so sizeHint and paintEvent have to use the same font and the same paddings.
 */
#include "widgets/ov_title_bar/ov_title_bar_text_menu.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include "widgets/ov_theme/ov_font_utils.h"

namespace {

constexpr int boxHeight = 46;
constexpr int padLeft = 4;
constexpr int padRight = 10;

} // namespace

OvTitleBarTextMenu::OvTitleBarTextMenu(
    const QString &text, std::function<void()> onTap, bool lightStyle, QWidget *parent)
    : OvStatelessView(parent)
    , m_text(text)
    , m_onTap(std::move(onTap))
    , m_lightStyle(lightStyle)
{
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(text);
    // Fixed in both directions, so a layout keeps the widget at its sizeHint.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize OvTitleBarTextMenu::sizeHint() const
{
    // Rounding up keeps a fractional advance from losing its last pixel: a text 27.3 px wide gives
    // 28 + 4 + 10 = 42.
    const QFontMetricsF fm(OvFontUtils::px(14));
    return {int(std::ceil(fm.horizontalAdvance(m_text))) + padLeft + padRight, boxHeight};
}

QColor OvTitleBarTextMenu::textColor() const
{
    const OvBaseTheme c = colors();
    return m_lightStyle ? c.text00 : c.titleBarText;
}

void OvTitleBarTextMenu::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setFont(OvFontUtils::px(14));
    p.setPen(textColor());
    p.drawText(rect().adjusted(padLeft, 0, -padRight, 0), Qt::AlignCenter | Qt::TextSingleLine, m_text);
}

void OvTitleBarTextMenu::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() == Qt::LeftButton)
        m_pressed = true;
}

void OvTitleBarTextMenu::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    const bool tapped = m_pressed && rect().contains(event->position().toPoint());
    // Cleared before the handler runs, and no member is touched after the call.
    m_pressed = false;
    if (tapped && m_onTap)
        m_onTap();
}

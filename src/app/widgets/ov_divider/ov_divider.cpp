/*
 * Sizes a line's widget in whole pixels, then paints the line at its exact, possibly fractional,
 * size inside the margin.
 */
#include "widgets/ov_divider/ov_divider.h"

#include <cmath>

#include <QPainter>

OvDivider::OvDivider(OvDividerOptions options, QWidget *parent)
    : OvStatelessView(parent)
    , m_options(std::move(options))
{
    const QMargins &m = m_options.margin;
    if (m_options.width)
        setFixedWidth(int(std::ceil(*m_options.width)) + m.left() + m.right());
    // Rounded up so that a fraction still gets a whole pixel: a height of 0.5 with margins 4 and 4
    // fixes the widget at 1 + 4 + 4 = 9, and paintEvent narrows the filled part back to 0.5.
    if (m_options.height)
        setFixedHeight(int(std::ceil(*m_options.height)) + m.top() + m.bottom());
}

QColor OvDivider::lineColor() const
{
    return m_options.color.value_or(colors().borderF4);
}

QWidget *OvDivider::onBuild()
{
    colors(); // repaint with the theme
    update();
    return nullptr;
}

void OvDivider::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QMargins &m = m_options.margin;
    QRectF line = QRectF(rect()).marginsRemoved(m.toMarginsF());
    if (m_options.width)
        line.setWidth(*m_options.width);
    if (m_options.height)
        line.setHeight(*m_options.height);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(line, lineColor());
}

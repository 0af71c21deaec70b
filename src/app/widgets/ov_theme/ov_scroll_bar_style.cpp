#include "widgets/ov_theme/ov_scroll_bar_style.h"

namespace {

constexpr double restingAlpha = 0.35;
constexpr double activeAlpha = 0.55;

QString tint(QColor ink, double alpha)
{
    ink.setAlphaF(float(alpha));
    return ink.name(QColor::HexArgb);
}

} // namespace

QString OvScrollBarStyle::sheet(const QColor &ink, int width, int gap)
{
    const int handle = qMax(2, width - gap - 2);
    return QStringLiteral("QScrollBar:vertical { background: transparent; border: none; width: %1px;"
                          " margin: 0; padding: 2px 1px 2px %2px; }"
                          "QScrollBar::handle:vertical { background: %3; border-radius: %4px; min-height: 24px; }"
                          "QScrollBar::handle:vertical:hover, QScrollBar::handle:vertical:pressed { background: %5; }"
                          "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; border: none;"
                          " background: transparent; }"
                          "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }")
        .arg(width)
        .arg(gap + 1)
        .arg(tint(ink, restingAlpha))
        .arg(handle / 2)
        .arg(tint(ink, activeAlpha));
}

/*
 * Builds the scroll bar's handle tints and a style sheet that draws the bar with them. The sheet
 * takes its measures from the class constants.
 */
#include "widgets/ov_theme/ov_scroll_bar_style.h"

namespace {

constexpr double restingAlpha = 0.35;
constexpr double activeAlpha = 0.55;

} // namespace

QColor OvScrollBarStyle::handleColor(QColor ink, bool active)
{
    // Replaces the ink's own alpha, so a translucent ink comes out no fainter.
    ink.setAlphaF(float(active ? activeAlpha : restingAlpha));
    return ink;
}

QString OvScrollBarStyle::sheet(const QColor &ink, int width, int gap)
{
    // Width 8 without a gap leaves 8 - 0 - 2 = 6 px and a corner radius of 3. A large gap cannot
    // push it below 2.
    const int handle = qMax(2, width - gap - 2 * sideRoom);
    // The arg() calls fill %1 to %8 in ascending order, so their order must match the numbers.
    return QStringLiteral("QScrollBar:vertical { background: transparent; border: none; width: %1px;"
                          " margin: 0; padding: %6px %7px %6px %2px; }"
                          "QScrollBar::handle:vertical { background: %3; border-radius: %4px; min-height: %8px; }"
                          "QScrollBar::handle:vertical:hover, QScrollBar::handle:vertical:pressed { background: %5; }"
                          "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; border: none;"
                          " background: transparent; }"
                          "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }")
        .arg(width)
        .arg(gap + sideRoom)
        .arg(handleColor(ink, false).name(QColor::HexArgb))
        .arg(handle / 2)
        .arg(handleColor(ink, true).name(QColor::HexArgb))
        .arg(endRoom)
        .arg(sideRoom)
        .arg(minHandleLength);
}

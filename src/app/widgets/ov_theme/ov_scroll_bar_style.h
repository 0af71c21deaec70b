#pragma once

#include <QColor>
#include <QString>

// The kit's thin scroll bar: no groove and no arrows, only a rounded handle in a tint of the text colour that
// stands on it, so it lies on whatever ground (a colour, a picture) is behind it. OvStyle draws every scroll bar
// this way in the theme's text colour; `sheet` gives the same look in another ink (the editor's text colour) to a
// bar that needs one, and `gap` keeps the handle that far from the scroll bar's left edge, clear of the text
// beside it.
class OvScrollBarStyle final
{
public:
    // A bar's thickness where its screen sets none.
    static constexpr int defaultWidth = 8;
    // Room between the handle and the bar's ends, and between the handle and its sides.
    static constexpr int endRoom = 2;
    static constexpr int sideRoom = 1;
    static constexpr int minHandleLength = 24;

    static QString sheet(const QColor &ink, int width, int gap = 0);
    // The handle's colour: the ink, lighter at rest than under the pointer or while dragged.
    static QColor handleColor(QColor ink, bool active);

private:
    OvScrollBarStyle() = delete;
};

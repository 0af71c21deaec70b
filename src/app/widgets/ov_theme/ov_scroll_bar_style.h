#pragma once

#include <QColor>
#include <QString>

// The kit's thin vertical scroll bar: no groove and no arrows, only a rounded handle in a tint of the text colour
// that stands on it, so it lies on whatever ground (a colour, a picture) is behind it. `gap` keeps the handle that
// far from the scroll bar's left edge, clear of the text beside it.
class OvScrollBarStyle final
{
public:
    static QString sheet(const QColor &ink, int width, int gap = 0);

private:
    OvScrollBarStyle() = delete;
};

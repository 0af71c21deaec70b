#pragma once

#include <functional>

#include <QString>

// One entry of a pop-up menu.
struct OvPopupItem
{
    QString title;
    std::function<void()> onTap;
    // Drawn in the fixed danger red, in light and dark alike.
    bool isDanger = false;
    // A disabled entry is grey and does nothing when pressed.
    bool enabled = true;
};

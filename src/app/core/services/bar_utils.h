#pragma once

#include <QtGlobal>

#include "core/setting/value_setting.h"

// Bottom and top insets of the window. A desktop window has no navigation bar and no on-screen keyboard, so
// everything here stays 0 there, except the status-bar height of 24.
class BarUtils final
{
public:
    // The stored bottom inset of a navigation bar ("navHeight", default 0).
    static DoubleSetting &navBarHeightSetting();
    static qreal navBarHeight();
    // Stores a new height (without waiting); the same height writes nothing.
    static void setNavBarHeight(qreal height);

    // Records the bottom padding of a metrics change, per orientation.
    static void notePadding(qreal bottomPadding, bool landscape);
    // In portrait, the largest bottom padding seen in portrait; in landscape, the larger of the largest seen in
    // landscape and navBarHeight.
    static qreal getNavBarHeight();
    static qreal getNavBarHeightSmall() { return getNavBarHeight() * 0.7; }
    static qreal getStatusBarHeight() { return 24; }

    static void resetForTests();

private:
    BarUtils() = delete;
};

/*
 * Combines two sources for the navigation-bar height: the largest paddings seen in this run, held
 * per orientation, and a stored setting. notePadding() and setNavBarHeight() feed them;
 * getNavBarHeight() picks by the current orientation.
 */
#include "core/services/bar_utils.h"

#include <algorithm>

#include "core/services/orientation_utils.h"
#include "core/setting/setting_utils.h"
#include "core/utils/task_utils.h"

namespace {

struct Bars
{
    qreal largestPortrait = 0;
    qreal largestLandscape = 0;
};

Bars &bars()
{
    static Bars value;
    return value;
}

} // namespace

DoubleSetting &BarUtils::navBarHeightSetting()
{
    // Kept for the program's lifetime, like the settings of SettingUtils.
    static DoubleSetting *setting = [] {
        auto *s = new DoubleSetting(QStringLiteral("navHeight"), 0.0);
        // Lets a reload of the settings refresh this one too; the static initializer registers it
        // once.
        SettingUtils::addReload([s] { s->reload(); });
        return s;
    }();
    return *setting;
}

qreal BarUtils::navBarHeight()
{
    return navBarHeightSetting().getValue();
}

void BarUtils::setNavBarHeight(qreal height)
{
    if (navBarHeightSetting().getValue() == height)
        return;
    TaskUtils::fireAndForget(navBarHeightSetting().setValue(height), QStringLiteral("store the navigation-bar height"));
}

void BarUtils::notePadding(qreal bottomPadding, bool landscape)
{
    qreal &largest = landscape ? bars().largestLandscape : bars().largestPortrait;
    // Only grows: paddings of 34 and then 0 leave 34.
    largest = std::max(largest, bottomPadding);
}

qreal BarUtils::getNavBarHeight()
{
    if (OrientationUtils::orientation().value() == Orientation::portrait)
        return bars().largestPortrait;
    // With 20 seen in landscape and 34 stored, the result is 34.
    return std::max(bars().largestLandscape, navBarHeight());
}

void BarUtils::resetForTests()
{
    bars() = Bars{};
}

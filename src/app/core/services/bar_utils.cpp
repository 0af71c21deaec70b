#include "core/services/bar_utils.h"

#include <algorithm>

#include "core/services/orientation_utils.h"

namespace {

struct Bars
{
    qreal navBarHeight = 0;
    qreal largestPortrait = 0;
    qreal largestLandscape = 0;
};

Bars &bars()
{
    static Bars value;
    return value;
}

} // namespace

qreal BarUtils::navBarHeight()
{
    return bars().navBarHeight;
}

void BarUtils::setNavBarHeight(qreal height)
{
    bars().navBarHeight = height;
}

void BarUtils::notePadding(qreal bottomPadding, bool landscape)
{
    qreal &largest = landscape ? bars().largestLandscape : bars().largestPortrait;
    largest = std::max(largest, bottomPadding);
}

qreal BarUtils::getNavBarHeight()
{
    if (OrientationUtils::orientation().value() == Orientation::portrait)
        return bars().largestPortrait;
    return std::max(bars().largestLandscape, bars().navBarHeight);
}

void BarUtils::resetForTests()
{
    bars() = Bars{};
}

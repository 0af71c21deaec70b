/*
 * Turns a page's wishes for the system bars into a complete Style and records it as the last one
 * applied. The setters change the controller's fields and issue a request at once, while the
 * default request uses no instance at all. The record is one program-wide value with a counter.
 */
#include "widgets/ov_page/sys_bar_controller.h"

#include "widgets/ov_theme/ov_theme_utils.h"

namespace {

struct Applied
{
    SysBarController::Style style;
    int count = 0;
};

Applied &applied()
{
    static Applied value;
    return value;
}

// Transparent, but not fully: a zero alpha lets some systems draw their own scrim.
const QColor barColor = QColor::fromRgba(0x01FFFFFF);

// Icons contrast with the theme: light in dark mode, dark otherwise. The mode is read per request,
// so a theme change shows up with the next one.
Brightness defaultNavIcons()
{
    return OvThemeUtils::isDarkMode() ? Brightness::light : Brightness::dark;
}

} // namespace

void SysBarController::setFullScreen(bool fullScreen)
{
    isFullScreen = fullScreen;
    setSystemBars();
}

// Replaces both values, so passing an empty one clears an earlier choice and brings back its
// default.
void SysBarController::setBarBrightness(std::optional<Brightness> status, std::optional<Brightness> navigation)
{
    statusBarBrightness = status;
    navBarBrightness = navigation;
    setSystemBars();
}

void SysBarController::setSystemBars() const
{
    Style style;
    style.noBars = isFullScreen;
    style.barColor = barColor;
    style.statusBarIcons = statusBarBrightness.value_or(Brightness::light);
    // Always follows the icon brightness; the two cannot be set apart.
    style.statusBar = style.statusBarIcons;
    style.navBarIcons = navBarBrightness.value_or(defaultNavIcons());
    apply(style);
}

void SysBarController::setDefaultSystemBars()
{
    Style style;
    style.noBars = false;
    style.barColor = barColor;
    style.statusBarIcons = Brightness::light;
    style.statusBar = Brightness::light;
    style.navBarIcons = defaultNavIcons();
    apply(style);
}

SysBarController::Style SysBarController::lastApplied()
{
    return applied().style;
}

int SysBarController::applyCount()
{
    return applied().count;
}

void SysBarController::apply(const Style &style)
{
    applied().style = style;
    // Counts every request, even one equal to the last, so a repeated request is still noticeable.
    ++applied().count;
}

/*
 * Fills the colour roles of the light and dark sets, blends one set towards another and turns a
 * set into a QPalette. The constructors write the roles as fixed ARGB values; a light preset
 * differs from another light preset only in its name and the colour used for both theme and
 * titleBarBg. lerp() builds its result through the same constructors and then overwrites a few
 * roles, so a role added to the class has to be set in both constructors. palette() only reads the
 * finished roles, so a palette taken earlier does not follow a later change of the set.
 */
#include "widgets/ov_theme/ov_base_theme.h"

#include <cmath>

namespace {

// An opacity applied the way the colour role table states it: alpha = round(opacity * 255).
QColor withOpacity(quint32 rgb, double opacity)
{
    QColor c = argb(rgb);
    // Replaces whatever alpha the value carried: 0.05 gives 12.75, rounded to 13, and 0.06 gives
    // 15.3, rounded to 15.
    c.setAlpha(int(std::lround(opacity * 255.0)));
    return c;
}

// Mixes the four channels separately, alpha included, so t = 0 gives a and t = 1 gives b.
QColor blend(const QColor &a, const QColor &b, double t)
{
    // The clamp keeps a t outside 0 to 1 from producing an invalid channel. From 0 to 187 at t =
    // 0.5 the result is 93.5, rounded to 94.
    const auto mix = [t](int x, int y) { return std::clamp(int(std::lround(x + (y - x) * t)), 0, 255); };
    return QColor(mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue()), mix(a.alpha(), b.alpha()));
}

} // namespace

OvLightTheme::OvLightTheme(const QString &presetName, QColor mainColor)
{
    name = presetName;
    isDark = false;
    theme = mainColor;
    titleBarBg = mainColor;
    titleBarText = argb(0xFFFFFFFF);
    text00 = argb(0xFF000000);
    text33 = argb(0xFF333333);
    text66 = argb(0xFF666666);
    grey80 = argb(0xFF808080);
    text99 = argb(0xFF999999);
    textAA = argb(0xFFAAAAAA);
    iconC7 = argb(0xFFC7C7C7);
    danger = argb(0xFFF55B5C);
    textFF = argb(0xFFFFFFFF);
    hintC8 = argb(0xFFC8C8C8);
    link = argb(0xFF009BEE);
    itemBgF4 = argb(0xFFF4F6F9);
    buttonEE = argb(0xFFEEEEEE);
    pageF7 = argb(0xFFF5F6F9);
    cardFF = argb(0xFFFFFFFF);
    barTranslucent = argb(0xBBFFFFFF);
    toolText = argb(0xFF666666);
    overlay22 = argb(0x22AAAAAA);
    borderF4 = argb(0xFFF4F4F4);
    checkBorder = argb(0xFFE0E0E0);
    dividerE8 = argb(0xFFE8E8E8);
    borderCC = argb(0xFFCCCCCC);
    hoverF4 = argb(0xFFF4F4F4);
    fillEE = argb(0xFFEEEEEE);
    imageOpacity = 1.0;
    selectedBg = withOpacity(0xFF091844, 0.05);
}

OvDarkTheme::OvDarkTheme()
{
    name = QStringLiteral("深色模式");
    isDark = true;
    theme = argb(0xFF129B78);
    titleBarBg = argb(0xFF212229);
    titleBarText = argb(0xFFBBBBBB);
    text00 = argb(0xFFBBBBBB);
    text33 = argb(0xFFB0B0B0);
    text66 = argb(0xFFAAAAAA);
    grey80 = argb(0xFF808080);
    text99 = argb(0xFF888888);
    textAA = argb(0xFF999999);
    iconC7 = argb(0xFF777777);
    danger = argb(0xFFDB3B3B);
    textFF = argb(0xFFEEEEEE);
    hintC8 = argb(0xFF777777);
    link = argb(0xFF009BEE);
    itemBgF4 = argb(0xFF1E1F21);
    buttonEE = argb(0xFF444444);
    pageF7 = argb(0xFF15161A);
    cardFF = argb(0xFF212229);
    barTranslucent = argb(0x80333333);
    toolText = argb(0xFFDDDDDD);
    overlay22 = argb(0x22666666);
    borderF4 = argb(0xFF3B3B3B);
    checkBorder = argb(0xFF666666);
    dividerE8 = argb(0xFF555555);
    borderCC = argb(0xFF999999);
    hoverF4 = argb(0xFF555555);
    fillEE = argb(0xFF555555);
    imageOpacity = 0.9;
    selectedBg = withOpacity(0xFFFFFFFF, 0.06);
}

OvBaseTheme OvBaseTheme::lerp(const OvBaseTheme &other, double t) const
{
    // Starting from a constructor gives the roles not blended below their stock values, not those
    // of this object, so a role changed by hand is lost here. Name and isDark stay this set's even
    // at t = 1, so a move between light and dark ends by switching to the other set itself.
    OvBaseTheme fresh = isDark ? OvBaseTheme(OvDarkTheme()) : OvBaseTheme(OvLightTheme(name, theme));
    fresh.theme = blend(theme, other.theme, t);
    fresh.titleBarBg = blend(titleBarBg, other.titleBarBg, t);
    fresh.text00 = blend(text00, other.text00, t);
    fresh.text33 = blend(text33, other.text33, t);
    fresh.pageF7 = blend(pageF7, other.pageF7, t);
    fresh.cardFF = blend(cardFF, other.cardFF, t);
    fresh.hoverF4 = blend(hoverF4, other.hoverF4, t);
    return fresh;
}

QPalette OvBaseTheme::palette() const
{
    QPalette p;
    // Both groups get the same colours, so a window that loses the focus does not change its look.
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::Window, pageF7);
        p.setColor(group, QPalette::WindowText, text33);
        p.setColor(group, QPalette::Base, cardFF);
        p.setColor(group, QPalette::AlternateBase, itemBgF4);
        p.setColor(group, QPalette::Text, text33);
        p.setColor(group, QPalette::PlaceholderText, hintC8);
        p.setColor(group, QPalette::Button, buttonEE);
        p.setColor(group, QPalette::ButtonText, text33);
        p.setColor(group, QPalette::BrightText, textFF);
        p.setColor(group, QPalette::Highlight, theme);
        p.setColor(group, QPalette::HighlightedText, textFF);
        p.setColor(group, QPalette::Link, link);
        p.setColor(group, QPalette::LinkVisited, link);
        p.setColor(group, QPalette::ToolTipBase, argb(0xB3000000));
        p.setColor(group, QPalette::ToolTipText, argb(0xFFFFFFFF));
        p.setColor(group, QPalette::Light, cardFF);
        p.setColor(group, QPalette::Midlight, borderF4);
        p.setColor(group, QPalette::Mid, borderCC);
        p.setColor(group, QPalette::Dark, text99);
        // The one role here chosen by kind: black on the dark set, mid grey on a light one.
        p.setColor(group, QPalette::Shadow, isDark ? argb(0xFF000000) : argb(0xFF808080));
    }
    // Lookups that name no group read the active colours.
    p.setCurrentColorGroup(QPalette::Active);
    // Disabled controls keep their grounds; only their text and highlight turn grey, which the
    // lines below do.
    p.setColor(QPalette::Disabled, QPalette::Window, pageF7);
    p.setColor(QPalette::Disabled, QPalette::Base, cardFF);
    p.setColor(QPalette::Disabled, QPalette::Button, buttonEE);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, text99);
    p.setColor(QPalette::Disabled, QPalette::Highlight, text99);
    p.setColor(QPalette::Disabled, QPalette::HighlightedText, textFF);
    return p;
}

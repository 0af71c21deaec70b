/*
 * Turns a text style into a font and a colour, and adjusts its weight to the setting and the face.
 * The weight functions take a style and return a changed copy: applyOvFontWeight chooses by
 * setting and, for normal and bold, passes on to applySytOptimization, which trades weight for a
 * lighter face with a slightly shifted shadow in the text's colour. toFont and paintColor then
 * read the result.
 */
#include "widgets/ov_text/ov_text_style.h"

#include <algorithm>

#include <QFontDatabase>

#include "core/setting/setting_utils.h"
#include "widgets/ov_theme/ov_font_utils.h"

QFont OvTextStyle::toFont(qreal pixelSize) const
{
    QFont font = OvFontUtils::px(pixelSize, fontWeight ? qBound(100, *fontWeight, 900) : 400);
    QStringList families;
    if (!fontFamily.isEmpty())
        families << fontFamily;
    families << fontFamilyFallback;
    if (!families.isEmpty()) {
        // With fallbacks but no named family the application's own family goes first; otherwise
        // the first fallback would become the main face.
        if (fontFamily.isEmpty())
            families.prepend(QFont().family());
        font.setFamilies(families);
    }
    font.setItalic(italic);
    font.setUnderline(underline);
    font.setStrikeOut(lineThrough);
    if (letterSpacing)
        font.setLetterSpacing(QFont::AbsoluteSpacing, *letterSpacing);
    return font;
}

QColor OvTextStyle::paintColor() const
{
    // The foreground wins over color, as SlightlyThin fills it and clears color.
    if (foreground)
        return foreground->color;
    return color.value_or(QColor(Qt::black));
}

namespace {

// No family counts as the default face, and part of a name is enough: "PingFang TC" matches as
// well.
bool isDefaultFace(const QString &family)
{
    return family.isEmpty() || family.contains(QStringLiteral("苹方")) || family.contains(QStringLiteral("PingFang"));
}

} // namespace

OvTextStyle FontWeightUtils::applySytOptimization(OvTextStyle style)
{
    if (isDefaultFace(style.fontFamily)) {
        const qreal size = style.fontSize.value_or(16);
        const QColor base = style.paintColor();
        auto shadow = [&](qreal share) {
            QColor c = base;
            c.setAlphaF(0.9);
            return OvTextShadow{c, QPointF(size * share, size * share), 0};
        };
        // At size 20, normal becomes light with a shadow shifted by 0.2, bold becomes normal with
        // one shifted by 0.3. Other weights keep their weight and shadows.
        const int weight = style.fontWeight.value_or(QFont::Normal);
        if (weight == QFont::Normal) {
            style.fontWeight = QFont::Light;
            style.shadows = {shadow(0.01)};
        } else if (weight == QFont::Bold) {
            style.fontWeight = QFont::Normal;
            style.shadows = {shadow(0.015)};
        }
    }
    style.fontFamilyFallback << QStringLiteral("Helvetica Neue") << QStringLiteral("苹方-简")
                             << QStringLiteral("PingFang TC");
    return style;
}

OvTextStyle FontWeightUtils::applyOvFontWeight(OvTextStyle style)
{
    return applyOvFontWeight(std::move(style), SettingUtils::ovFontWeight().getValue());
}

OvTextStyle FontWeightUtils::applyOvFontWeight(OvTextStyle style, OvFontWeight weight)
{
    const QColor base = style.color.value_or(QColor(Qt::black));
    switch (weight) {
    case OvFontWeight::SlightlyThin:
        // The second value grows with the font size: 0.14 for the fallback size of 14.
        style.foreground = OvTextForeground{base, 0.01 * style.fontSize.value_or(14)};
        style.color.reset();
        return style;
    case OvFontWeight::SlightlyBold:
        style.shadows = {OvTextShadow{base, QPointF(0.4, 0.1), 0}};
        return style;
    case OvFontWeight::Bold:
        // Set first for applySytOptimization to act on: a default face ends as normal with a
        // shadow, a named other face stays bold.
        style.fontWeight = QFont::Bold;
        return applySytOptimization(std::move(style));
    case OvFontWeight::Normal:
        break;
    }
    return applySytOptimization(std::move(style));
}

// Like applyOvFontWeight, but takes the lightening back when the face has no light style to draw
// it with.
OvTextStyle FontWeightUtils::applyOvFontWeightToFace(OvTextStyle style, OvFontWeight weight)
{
    OvTextStyle rendered = applyOvFontWeight(style, weight);
    const bool lightened
        = (weight == OvFontWeight::Normal || weight == OvFontWeight::Bold) && isDefaultFace(style.fontFamily);
    if (lightened && !hasLightFace(style.fontFamily)) {
        // Bold returns to real bold, normal to the weight the caller gave, absent included; the
        // caller's shadows return too.
        rendered.fontWeight = weight == OvFontWeight::Bold ? std::optional<int>(QFont::Bold) : style.fontWeight;
        rendered.shadows = style.shadows;
    }
    // Real bold remains for other faces and those without a light style; it gets the fixed 0.4 by
    // 0.1 shadow of SlightlyBold.
    if (weight == OvFontWeight::Bold && rendered.fontWeight == QFont::Bold)
        rendered.shadows = applyOvFontWeight(style, OvFontWeight::SlightlyBold).shadows;
    return rendered;
}

bool FontWeightUtils::hasLightFace(const QString &family)
{
    const QString name = family.isEmpty() ? QFont().family() : family;
    const QStringList styles = QFontDatabase::styles(name);
    return std::any_of(styles.cbegin(), styles.cend(), [&name](const QString &face) {
        // Upright styles alone count, so a light italic does not make a light face; a family
        // without styles gives false.
        return !QFontDatabase::italic(name, face) && QFontDatabase::weight(name, face) < QFont::Normal;
    });
}

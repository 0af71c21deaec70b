#include "widgets/ov_text/ov_text_style.h"

#include "widgets/ov_theme/ov_font_utils.h"

QFont OvTextStyle::toFont(qreal pixelSize) const
{
    QFont font = OvFontUtils::px(pixelSize, fontWeight ? qBound(100, *fontWeight, 900) : 400);
    QStringList families;
    if (!fontFamily.isEmpty())
        families << fontFamily;
    families << fontFamilyFallback;
    if (!families.isEmpty()) {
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

OvTextStyle FontWeightUtils::applySytOptimization(OvTextStyle style)
{
    const bool defaultFace = style.fontFamily.isEmpty() || style.fontFamily.contains(QStringLiteral("苹方"))
        || style.fontFamily.contains(QStringLiteral("PingFang"));
    if (defaultFace) {
        const qreal size = style.fontSize.value_or(16);
        const QColor base = style.color.value_or(QColor(Qt::black));
        auto shadow = [&](qreal share) {
            QColor c = base;
            c.setAlphaF(0.9);
            return OvTextShadow{c, QPointF(size * share, size * share), 0};
        };
        const int weight = style.fontWeight.value_or(QFont::Normal);
        if (weight == QFont::Normal) {
            style.fontWeight = QFont::Light;
            style.shadows.append(shadow(0.01));
        } else if (weight == QFont::Bold) {
            style.fontWeight = QFont::Normal;
            style.shadows.append(shadow(0.015));
        }
    }
    style.fontFamilyFallback << QStringLiteral("Helvetica Neue") << QStringLiteral("苹方-简")
                             << QStringLiteral("PingFang TC");
    return style;
}

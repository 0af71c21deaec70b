#include "widgets/ov_text/ov_text_style.h"

#include <QGuiApplication>
#include <QScreen>

void OvFontUtils::setPixelSizeF(QFont &font, qreal pixels)
{
    // QFont turns points into pixels with the screen's logical resolution; invert that so the text is drawn
    // at exactly the pixel size asked for.
    const QScreen *screen = QGuiApplication::primaryScreen();
    const qreal dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    font.setPointSizeF(qMax<qreal>(0.5, pixels * 72.0 / dpi));
}

QFont OvTextStyle::toFont(qreal pixelSize) const
{
    QFont font;
    QStringList families;
    if (!fontFamily.isEmpty())
        families << fontFamily;
    families << fontFamilyFallback;
    if (!families.isEmpty()) {
        if (fontFamily.isEmpty())
            families.prepend(QFont().family());
        font.setFamilies(families);
    }
    OvFontUtils::setPixelSizeF(font, pixelSize);
    if (fontWeight)
        font.setWeight(QFont::Weight(qBound(100, *fontWeight, 900)));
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

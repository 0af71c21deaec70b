/*
 * Converts between logical pixel sizes and the point sizes that QFont can hold as fractions, and
 * picks the interface family. px() and pixelSizeOf() use the same DPI, so a size survives the
 * round trip as long as the primary screen's DPI stays the same.
 */
#include "widgets/ov_theme/ov_font_utils.h"

#include <cmath>

#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>

namespace {

// Falls back to 96 without a screen or with a DPI of zero, since px() divides by it.
qreal logicalDpi()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const qreal dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    return dpi > 0 ? dpi : 96.0;
}

} // namespace

QFont OvFontUtils::px(qreal pixels, int weight)
{
    QFont font = QGuiApplication::font();
    // At 96 DPI, 13.5 px becomes 13.5 * 72 / 96 = 10.125 pt.
    font.setPointSizeF(pixels * 72.0 / logicalDpi());
    font.setWeight(QFont::Weight(weight));
    return font;
}

QFont OvFontUtils::scaled(qreal pixels, int weight)
{
    return px(autoScale(pixels), weight);
}

qreal OvFontUtils::pixelSizeOf(const QFont &font)
{
    // QFont reports -1 here when its size was set in points.
    if (font.pixelSize() > 0)
        return font.pixelSize();
    return font.pointSizeF() * logicalDpi() / 72.0;
}

bool OvFontUtils::isFractional(const QFont &font)
{
    const qreal px = pixelSizeOf(font);
    // The tolerance absorbs rounding errors from the point conversion.
    return std::abs(px - std::round(px)) > 1e-3;
}

QString OvFontUtils::interfaceFamily()
{
    // Looked up once; fonts installed later are not noticed while the program runs.
    static const QString family = [] {
        const QStringList installed = QFontDatabase::families(QFontDatabase::SimplifiedChinese);
        for (const char *preferred : {"Noto Sans CJK SC", "Source Han Sans SC", "Source Han Sans CN",
                 "WenQuanYi Micro Hei", "WenQuanYi Zen Hei"}) {
            if (installed.contains(QLatin1String(preferred)))
                return QString::fromLatin1(preferred);
        }
        for (const QString &candidate : installed) {
            if (!candidate.contains(QLatin1String("Serif")) && !candidate.contains(QLatin1String("Mono")))
                return candidate;
        }
        return QString();
    }();
    return family;
}

#include "widgets/ov_theme/ov_font_utils.h"

#include <cmath>

#include <QGuiApplication>
#include <QScreen>

namespace {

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
    if (font.pixelSize() > 0)
        return font.pixelSize();
    return font.pointSizeF() * logicalDpi() / 72.0;
}

bool OvFontUtils::isFractional(const QFont &font)
{
    const qreal px = pixelSizeOf(font);
    return std::abs(px - std::round(px)) > 1e-3;
}

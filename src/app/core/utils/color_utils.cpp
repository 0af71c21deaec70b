/*
 * Converts between QColor, hexadecimal text and packed ARGB integers. Both outgoing forms read
 * their channels through component(), so text and integer round alike.
 */
#include "core/utils/color_utils.h"

#include <cmath>

namespace {

int component(float channel)
{
    // A channel of 0.5 gives 127.5 and rounds to 128. The mask keeps the result within one byte,
    // so the shifts in getValue cannot spill into a neighbouring channel.
    return static_cast<int>(std::lround(static_cast<double>(channel) * 255.0)) & 0xFF;
}

} // namespace

QColor ColorUtils::hexToColor(const QString &text)
{
    QString digits = text;
    digits.remove(QLatin1Char('#'));
    bool ok = false;
    const quint32 value = digits.toUInt(&ok, 16);
    if (ok && digits.size() == 8)
        return fromArgb(value);
    // Six digits leave the top byte 0, which would mean fully transparent, so alpha is set here:
    // "#336699" becomes 0xFF336699.
    if (ok && digits.size() == 6)
        return fromArgb(0xFF000000u | value);
    return QColor(0xFF, 0xFF, 0xFF);
}

QString ColorUtils::colorToHex(const QColor &color)
{
    const auto hex = [](int v) { return QStringLiteral("%1").arg(v, 2, 16, QLatin1Char('0')).toUpper(); };
    return hex(IntColorComponents::intRed(color)) + hex(IntColorComponents::intGreen(color))
        + hex(IntColorComponents::intBlue(color));
}

QColor ColorUtils::fromArgb(quint32 argb)
{
    return QColor::fromRgba(argb);
}

quint32 IntColorComponents::getValue(const QColor &color)
{
    return (quint32(intAlpha(color)) << 24) | (quint32(intRed(color)) << 16) | (quint32(intGreen(color)) << 8)
        | quint32(intBlue(color));
}

int IntColorComponents::intAlpha(const QColor &color)
{
    return component(color.alphaF());
}

int IntColorComponents::intRed(const QColor &color)
{
    return component(color.redF());
}

int IntColorComponents::intGreen(const QColor &color)
{
    return component(color.greenF());
}

int IntColorComponents::intBlue(const QColor &color)
{
    return component(color.blueF());
}

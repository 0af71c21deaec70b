#pragma once

#include <QColor>

// A colour as hue (0 to 360), saturation and value (0 to 1) and alpha. Unlike QColor it keeps its hue when the
// saturation or the value is 0, so dragging through grey does not lose the hue.
struct OvHsvColor
{
    double hue = 0;
    double saturation = 0;
    double value = 0;
    double alpha = 1;

    bool operator==(const OvHsvColor &) const = default;

    QColor toColor() const
    {
        return QColor::fromHsvF(float(hue / 360.0), float(saturation), float(value), float(alpha));
    }
    // A grey colour has no hue of its own: it takes hueIfGrey.
    static OvHsvColor fromColor(const QColor &color, double hueIfGrey = 0)
    {
        const QColor hsv = color.toHsv();
        const double hue = hsv.hsvHueF() < 0 ? hueIfGrey : hsv.hsvHueF() * 360.0;
        return OvHsvColor{hue, hsv.hsvSaturationF(), hsv.valueF(), hsv.alphaF()};
    }
};

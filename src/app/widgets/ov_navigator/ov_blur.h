#pragma once

#include <QImage>

// A Gaussian-like blur (three box passes) of a picture, for the backdrop of blurred pop-ups.
class OvBlur final
{
public:
    // sigma in logical pixels; the picture's device pixel ratio is taken into account.
    static QImage blurred(const QImage &image, qreal sigma);

private:
    OvBlur() = delete;
};

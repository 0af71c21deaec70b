/*
 * Blurs a picture by running a moving average along its rows and then its columns, three times
 * over. Each pass works in place on one shared image and keeps a running sum per channel, so the
 * time per pixel does not grow with the radius.
 */
#include "widgets/ov_navigator/ov_blur.h"

#include <cmath>
#include <vector>

namespace {

// One box pass of the given radius along rows (horizontal) or columns, on premultiplied ARGB.
void boxPass(QImage &img, int radius, bool horizontal)
{
    const int w = img.width();
    const int h = img.height();
    const int lines = horizontal ? h : w;
    const int length = horizontal ? w : h;
    std::vector<quint32> line(static_cast<size_t>(length));
    const int window = 2 * radius + 1;
    for (int l = 0; l < lines; ++l) {
        auto px = [&](int i) -> quint32 & {
            return horizontal ? reinterpret_cast<quint32 *>(img.scanLine(l))[i]
                              : reinterpret_cast<quint32 *>(img.scanLine(i))[l];
        };
        // The line is copied first, because px overwrites pixels that the window still has to
        // subtract later.
        for (int i = 0; i < length; ++i)
            line[size_t(i)] = px(i);
        int sum[4] = {0, 0, 0, 0};
        auto add = [&](quint32 c, int sign) {
            sum[0] += sign * int((c >> 24) & 0xFF);
            sum[1] += sign * int((c >> 16) & 0xFF);
            sum[2] += sign * int((c >> 8) & 0xFF);
            sum[3] += sign * int(c & 0xFF);
        };
        // Positions outside the line repeat its end pixel, so the edges do not fade towards
        // transparent.
        auto at = [&](int i) { return line[size_t(std::clamp(i, 0, length - 1))]; };
        for (int i = -radius; i <= radius; ++i)
            add(at(i), 1);
        for (int i = 0; i < length; ++i) {
            px(i) = (quint32(sum[0] / window) << 24) | (quint32(sum[1] / window) << 16)
                | (quint32(sum[2] / window) << 8) | quint32(sum[3] / window);
            // Slides the window from i to i + 1. With radius 2 and i = 5 it covers 3 to 7; pixel 8
            // enters and pixel 3 leaves.
            add(at(i + radius + 1), 1);
            add(at(i - radius), -1);
        }
    }
}

} // namespace

QImage OvBlur::blurred(const QImage &image, qreal sigma)
{
    if (image.isNull() || sigma <= 0)
        return image;
    QImage img = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Converts to device pixels: sigma 5 at ratio 2 gives s = 10, then sqrt(401) / 2 = 10.01 and a
    // radius of 10, a window of 21 pixels.
    const qreal s = sigma * img.devicePixelRatio();
    // Three box passes of this radius approximate a Gaussian of the given sigma.
    const int radius = std::max(1, int(std::lround(std::sqrt(4.0 * s * s + 1.0) / 2.0)));
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(img, radius, true);
        boxPass(img, radius, false);
    }
    return img;
}

#include "widgets/ov_text_field/ov_text_look.h"

#include <cmath>
#include <vector>

#include <QImage>
#include <QPainter>
#include <QTextLine>

namespace {

// The weights of a Gaussian of the sigma (in pixels) over -radius to radius, summing to 65536.
std::vector<int> kernelOf(qreal sigma, int radius)
{
    std::vector<double> weights(size_t(2 * radius + 1));
    double sum = 0;
    for (int i = -radius; i <= radius; ++i) {
        const double w = sigma > 0 ? std::exp(-(i * i) / (2 * sigma * sigma)) : (i == 0 ? 1 : 0);
        weights[size_t(i + radius)] = w;
        sum += w;
    }
    std::vector<int> out(weights.size());
    for (size_t i = 0; i < weights.size(); ++i)
        out[i] = int(std::lround(weights[i] / sum * 65536));
    return out;
}

// Each pixel of the layer (premultiplied, one colour in every pixel) scaled by the blurred coverage around it:
// inside the glyphs the coverage stays whole, at their edges it fades.
void blurInside(QImage &layer, qreal sigma)
{
    const int radius = qMax(1, int(std::ceil(3 * sigma)));
    const std::vector<int> kernel = kernelOf(sigma, radius);
    const int w = layer.width();
    const int h = layer.height();
    std::vector<int> across(size_t(w) * h);
    for (int y = 0; y < h; ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(layer.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            qint64 sum = 0;
            for (int k = -radius; k <= radius; ++k) {
                const int at = x + k;
                if (at >= 0 && at < w)
                    sum += qint64(qAlpha(row[at])) * kernel[size_t(k + radius)];
            }
            across[size_t(y) * w + x] = int(sum >> 16);
        }
    }
    for (int y = 0; y < h; ++y) {
        auto *row = reinterpret_cast<QRgb *>(layer.scanLine(y));
        for (int x = 0; x < w; ++x) {
            if (qAlpha(row[x]) == 0)
                continue;
            qint64 sum = 0;
            for (int k = -radius; k <= radius; ++k) {
                const int at = y + k;
                if (at >= 0 && at < h)
                    sum += qint64(across[size_t(at) * w + x]) * kernel[size_t(k + radius)];
            }
            const int blurred = qBound(0, int(sum >> 16), 255);
            const QRgb p = row[x];
            const auto scale = [blurred](int c) { return (c * blurred + 127) / 255; };
            row[x] = qRgba(scale(qRed(p)), scale(qGreen(p)), scale(qBlue(p)), scale(qAlpha(p)));
        }
    }
}

} // namespace

qreal OvTextLook::reach() const
{
    qreal out = 0;
    for (const Shadow &shadow : shadows)
        out = qMax(out, qMax(std::abs(shadow.offset.x()), std::abs(shadow.offset.y())));
    return out;
}

void OvTextLook::draw(QPainter &painter, const QTextLine &line, const QPointF &position) const
{
    if (isPlain()) {
        line.draw(&painter, position);
        return;
    }
    const QPen pen = painter.pen();
    for (const Shadow &shadow : shadows) {
        painter.setPen(shadow.color);
        line.draw(&painter, position + shadow.offset);
    }
    painter.setPen(pen);
    if (innerBlur > 0)
        drawThinned(painter, line, position);
    else
        line.draw(&painter, position);
}

void OvTextLook::draw(QPainter &painter, const QTextLayout &layout, const QPointF &position,
    const QList<QTextLayout::FormatRange> &selections, const QRectF &clip) const
{
    // A selection's own colours are drawn as the layout draws them, over what the look drew.
    if (isPlain() || !selections.isEmpty()) {
        layout.draw(&painter, position, selections, clip);
        return;
    }
    const QPointF origin = position + layout.position();
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        const QRectF box = line.naturalTextRect().translated(origin).adjusted(-reach(), -reach(), reach(), reach());
        if (!clip.isValid() || box.intersects(clip))
            draw(painter, line, origin);
    }
}

// The line drawn alone into a layer at the painter's device pixels, blurred inside, and laid over what lies
// beneath. Where the painter's pixels are not whole multiples of the view's, the line is drawn as it is.
void OvTextLook::drawThinned(QPainter &painter, const QTextLine &line, const QPointF &position) const
{
    const QTransform transform = painter.worldTransform();
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1;
    if (transform.type() > QTransform::TxTranslate) {
        line.draw(&painter, position);
        return;
    }
    const qreal sigma = innerBlur * ratio;
    const int margin = 2 + int(std::ceil(3 * sigma));
    // Whole logical pixels, so the layer's pixels fall on the device's.
    const QRect box = transform.mapRect(line.naturalTextRect().translated(position))
                          .toAlignedRect()
                          .adjusted(-margin, -margin, margin, margin);
    QImage layer(box.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(ratio);
    layer.fill(Qt::transparent);
    {
        QPainter into(&layer);
        into.setTransform(transform * QTransform::fromTranslate(-box.left(), -box.top()));
        into.setPen(painter.pen());
        line.draw(&into, position);
    }
    blurInside(layer, sigma);
    painter.save();
    painter.resetTransform();
    painter.drawImage(box.topLeft(), layer);
    painter.restore();
}

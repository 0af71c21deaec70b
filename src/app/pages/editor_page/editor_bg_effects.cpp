/*
 * Turns a background request into one finished image: the picture is decoded at the target size,
 * blurred where the effect asks for it, and covered with a tint or an overlay picture. Compose
 * drives the rest and works from the request alone, with no shared state of its own, so the widget
 * can run it on a worker. Effects are known by their names, and an unknown name counts as the
 * original. The blur replaces a true Gaussian by three box blurs, each run along rows and then
 * columns, whose cost per pixel does not grow with the radius.
 */
#include "pages/editor_page/editor_bg_effects.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>

#include "widgets/ov_assets/ov_assets.h"

namespace {

QString text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

QImage decodeFile(const QString &path, QSize size)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize full = reader.size();
    // Scaling while decoding spares memory for large pictures, but it is asked for only when the
    // size is known beforehand.
    if (full.isValid())
        reader.setScaledSize(size);
    QImage image = reader.read();
    if (image.isNull())
        return {};
    // The size can still differ: a picture turned by its orientation tag has its sides swapped
    // after scaling, and one of unknown size was not scaled at all.
    if (image.size() != size)
        image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The largest part of the box with the aspect of the size, about the box's centre.
QRectF centredCrop(const QRectF &box, QSize size)
{
    // Also keeps the divisions below away from zero.
    if (box.isEmpty() || size.isEmpty())
        return box;
    const double aspect = double(size.width()) / size.height();
    // Tries the full width first and falls back to the full height. A 400 x 300 box for a 100 x
    // 200 target has aspect 0.5: 400 x 800 is too tall, so the part is 150 x 300, starting at x =
    // 125.
    QSizeF part(box.width(), box.width() / aspect);
    if (part.height() > box.height())
        part = QSizeF(box.height() * aspect, box.height());
    return QRectF(box.center() - QPointF(part.width() / 2, part.height() / 2), part);
}

// Widths of three box blurs whose sum approximates a Gaussian of the given sigma.
std::array<int, 3> boxRadii(qreal sigma)
{
    // The ideal width is seldom a whole odd number, so the nearest odd widths below and above are
    // mixed, and m tells how many blurs get the lower one. Sigma 5 gives 10.05, hence widths 9 and
    // 11 and m = 1.5, rounded to 2: the radii are 4, 4 and 5. Odd widths keep the blur centred on
    // its pixel.
    const double ideal = std::sqrt(12 * sigma * sigma / 3 + 1);
    int lower = int(std::floor(ideal));
    if (lower % 2 == 0)
        --lower;
    const int upper = lower + 2;
    const double m
        = std::round((12 * sigma * sigma - 3.0 * lower * lower - 4.0 * 3 * lower - 3 * 3) / (-4.0 * lower - 4));
    std::array<int, 3> radii{};
    for (int i = 0; i < 3; ++i)
        radii[i] = ((i < m ? lower : upper) - 1) / 2;
    return radii;
}

// A sum of `window` bytes divided by window, rounded, as a multiplication: sum x (65536 / window) fits 32 bits.
quint32 multiplierOf(int window)
{
    // Adding half the window rounds to the nearest value: a window of 5 gives 65538 / 5 = 13107.
    return quint32((65536 + window / 2) / window);
}

inline quint32 mean(quint32 sum, quint32 mul)
{
    // The added 32768 is half of 65536 and rounds the result. A multiplier that was rounded up
    // could carry a bright sum past 255 and spill into the neighbouring channel, hence the cap.
    return qMin<quint32>(255, (sum * mul + 32768) >> 16);
}

// One box blur of radius r along each row, each channel of premultiplied ARGB, edges clamped. The row is copied
// into a buffer padded with its edge pixels, so the sliding sum needs no bounds checks.
void boxRows(QImage &image, int r)
{
    const int w = image.width();
    const int window = 2 * r + 1;
    const quint32 mul = multiplierOf(window);
    // Room for r pixels on the left, the row, and r + 1 on the right. The extra one is read by the
    // last slide, at index w + 2r. With r = 1 the row 10, 20, 30 becomes 10, 10, 20, 30, 30, 30.
    std::vector<quint32> padded(static_cast<size_t>(w + 2 * r + 1));
    for (int y = 0; y < image.height(); ++y) {
        auto *row = reinterpret_cast<quint32 *>(image.scanLine(y));
        for (int i = 0; i < r; ++i)
            padded[size_t(i)] = row[0];
        std::copy(row, row + w, padded.begin() + r);
        for (int i = 0; i <= r; ++i)
            padded[size_t(r + w + i)] = row[w - 1];
        quint32 a = 0, b = 0, c = 0, d = 0;
        // Sums the window of pixel 0; in the row 10, 10, 20 that is 40, which gives 13.
        for (int i = 0; i < window; ++i) {
            const quint32 p = padded[size_t(i)];
            a += p >> 24;
            b += (p >> 16) & 0xFF;
            c += (p >> 8) & 0xFF;
            d += p & 0xFF;
        }
        for (int x = 0; x < w; ++x) {
            row[x] = (mean(a, mul) << 24) | (mean(b, mul) << 16) | (mean(c, mul) << 8) | mean(d, mul);
            const quint32 add = padded[size_t(x + window)];
            const quint32 drop = padded[size_t(x)];
            // The difference may wrap below zero in unsigned arithmetic, but the sum comes out
            // right again, since it is never negative itself.
            a += (add >> 24) - (drop >> 24);
            b += ((add >> 16) & 0xFF) - ((drop >> 16) & 0xFF);
            c += ((add >> 8) & 0xFF) - ((drop >> 8) & 0xFF);
            d += (add & 0xFF) - (drop & 0xFF);
        }
    }
}

// The same down each column, walking the rows in order (one running sum per column and channel) so memory is read
// the way it lies.
void boxColumns(QImage &image, int r)
{
    const int w = image.width();
    const int h = image.height();
    const int window = 2 * r + 1;
    const quint32 mul = multiplierOf(window);
    // Rows above the top or below the bottom are read as the edge row, like the padding in
    // boxRows.
    const auto line
        = [&](int y) { return reinterpret_cast<const quint32 *>(image.constScanLine(qBound(0, y, h - 1))); };
    std::vector<quint32> sums(static_cast<size_t>(w) * 4, 0);
    // Builds the sums for row 0, so the edge row is counted once for each row of the window that
    // lies above the image.
    for (int i = -r; i <= r; ++i) {
        const quint32 *src = line(i);
        for (int x = 0; x < w; ++x) {
            const quint32 p = src[x];
            quint32 *s = &sums[size_t(x) * 4];
            s[0] += p >> 24;
            s[1] += (p >> 16) & 0xFF;
            s[2] += (p >> 8) & 0xFF;
            s[3] += p & 0xFF;
        }
    }
    // The rows still to be read are overwritten, so the source rows needed later are kept in a ring.
    std::vector<std::vector<quint32>> ring(static_cast<size_t>(window), std::vector<quint32>(static_cast<size_t>(w)));
    // A row's slot is its number modulo the window, made non-negative: with r = 1, row -1 goes to
    // slot 2, row 0 to slot 0 and row 1 to slot 1.
    for (int i = -r; i <= r; ++i) {
        const quint32 *src = line(i);
        std::copy(src, src + w, ring[size_t((i + window) % window)].begin());
    }
    for (int y = 0; y < h; ++y) {
        auto *out = reinterpret_cast<quint32 *>(image.scanLine(y));
        // Row y - r leaves the window after row y is written. It has been overwritten in the image
        // for r > 0, so its original pixels come from the ring.
        const std::vector<quint32> &dropRow = ring[size_t(((y - r) % window + window) % window)];
        // Row y + r + 1 (clamped) enters the window; it is read before row y is written, and y + r + 1 > y.
        const quint32 *addRow = line(y + r + 1);
        // A copy, because the image row will be overwritten before these pixels leave the window.
        std::vector<quint32> added(addRow, addRow + w);
        for (int x = 0; x < w; ++x) {
            quint32 *s = &sums[size_t(x) * 4];
            out[x] = (mean(s[0], mul) << 24) | (mean(s[1], mul) << 16) | (mean(s[2], mul) << 8) | mean(s[3], mul);
            const quint32 add = added[size_t(x)];
            const quint32 drop = dropRow[size_t(x)];
            s[0] += (add >> 24) - (drop >> 24);
            s[1] += ((add >> 16) & 0xFF) - ((drop >> 16) & 0xFF);
            s[2] += ((add >> 8) & 0xFF) - ((drop >> 8) & 0xFF);
            s[3] += (add & 0xFF) - (drop & 0xFF);
        }
        // Rows y - r and y + r + 1 lie exactly one window apart and share a slot, so the new row
        // replaces the one just dropped.
        ring[size_t(((y - r) % window + window) % window)] = std::move(added);
    }
}

} // namespace

QString EditorBgRequest::key() const
{
    // Holds each field that compose reads. A field added to the request and used there has to be
    // added here too, or the cache would hand out the wrong frame. The effect is normalised, so
    // unknown names share the original's key.
    return QStringLiteral("%1|%2|%3|%4|%5x%6|%7|%8")
        .arg(int(value.kind))
        .arg(value.kind == EditorBgValue::Kind::Color ? QString::number(value.argb) : value.path)
        .arg(EditorBgEffects::normalized(effect))
        .arg(landscape)
        .arg(pixelSize.width())
        .arg(pixelSize.height())
        .arg(devicePixelRatio)
        .arg(dark);
}

QList<EffectsBean> EditorBgEffects::effects(quint32 originalFontColor)
{
    // The icon number follows the position in the list below.
    const auto icon = [](int i) { return QStringLiteral("assets/icons/ic_effects_item_%1.png").arg(i); };
    // Only the original takes the caller's font colour; the effects bring their own, white or
    // black.
    return {
        {text(original), icon(0), originalFontColor},
        {text(darken), icon(1), 0xFFFFFFFF},
        {text(lighten), icon(2), 0xFF000000},
        {text(glassDark), icon(3), 0xFFFFFFFF},
        {text(glassLight), icon(4), 0xFF000000},
        {text(paperTexture), icon(5), 0xFFFFFFFF},
        {text(waterDrops), icon(6), 0xFFFFFFFF},
    };
}

QString EditorBgEffects::normalized(const QString &effect)
{
    // The original is left out of the loop because the last line returns it anyway, as it does for
    // an empty or unknown name.
    for (const char *name : {darken, lighten, glassDark, glassLight, paperTexture, waterDrops}) {
        if (effect == QString::fromUtf8(name))
            return effect;
    }
    return text(original);
}

QString EditorBgEffects::overlayPicture(const QString &effect, bool landscape)
{
    const QString name = normalized(effect);
    if (name == text(glassDark))
        return QStringLiteral("assets/images/img_effects_mask_glass_dark.png");
    if (name == text(glassLight))
        return QStringLiteral("assets/images/img_effects_mask_glass_light.png");
    if (name == text(waterDrops))
        return landscape ? QStringLiteral("assets/images/img_effects_glass_water_landscape.png")
                         : QStringLiteral("assets/images/img_effects_glass_water.png");
    if (name == text(paperTexture))
        return landscape ? QStringLiteral("assets/images/img_effects_paper_vein_landscape.png")
                         : QStringLiteral("assets/images/img_effects_paper_vein.png");
    // Reached for the original, darken and lighten, which have no overlay; compose relies on the
    // empty result.
    return {};
}

QColor EditorBgEffects::placeholderColor(bool dark)
{
    return QColor::fromRgba(dark ? 0xFF333333 : 0xFFE8E8E8);
}

// Gives an image of exactly the asked size, or null for a colour, an empty size or a picture that
// cannot be read.
QImage EditorBgEffects::decodeStretched(const EditorBgValue &value, QSize pixelSize)
{
    if (pixelSize.isEmpty() || !value.isPicture())
        return {};
    if (value.kind == EditorBgValue::Kind::Asset) {
        const QString resource = OvAssets::resolve(value.path);
        if (resource.isEmpty())
            return {};
        if (!resource.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive))
            return decodeFile(resource, pixelSize);
        QSvgRenderer renderer(resource);
        if (!renderer.isValid())
            return {};
        // The drawing fills the target whatever its shape. Where the aspect is to be kept, the
        // view box is first cut to the target's aspect, so the same stretch no longer distorts.
        renderer.setAspectRatioMode(Qt::IgnoreAspectRatio);
        if (keepsAspect(value))
            renderer.setViewBox(centredCrop(renderer.viewBoxF(), pixelSize));
        QImage image(pixelSize, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        renderer.render(&p, QRectF(QPointF(0, 0), QSizeF(pixelSize)));
        return image;
    }
    const QFileInfo info(value.path);
    // The size limit is checked before decoding, and only for pictures given by a file path, not
    // for assets.
    if (!info.isFile() || info.size() > maxPictureBytes)
        return {};
    return decodeFile(value.path, pixelSize);
}

bool EditorBgEffects::keepsAspect(const EditorBgValue &value)
{
    return value.kind == EditorBgValue::Kind::Asset
        && (value.path.startsWith(text(innerPictureFolder)) || value.path == text(cloudsPicture));
}

void EditorBgEffects::gaussianBlur(QImage &image, qreal sigma)
{
    if (image.isNull() || sigma <= 0)
        return;
    // The box blurs read and write rows as 32-bit pixels, so another format has to be converted
    // first. Premultiplied channels also keep see-through pixels from bleeding their colour into
    // the average.
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (const int r : boxRadii(sigma)) {
        // A small sigma yields radius 0, a window of one pixel that would change nothing.
        if (r <= 0)
            continue;
        boxRows(image, r);
        boxColumns(image, r);
    }
}

QImage EditorBgEffects::compose(const EditorBgRequest &request)
{
    const QSize size = request.pixelSize;
    if (size.isEmpty())
        return {};
    QImage frame(size, QImage::Format_ARGB32_Premultiplied);
    frame.fill(Qt::transparent);
    // Effects are not applied to a colour.
    if (request.value.isColor()) {
        frame.fill(request.value.color());
        return frame;
    }
    const QString effect = normalized(request.effect);
    const qreal dpr = request.devicePixelRatio;
    QImage picture = decodeStretched(request.value, size);
    QPainter p(&frame);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (effect == text(paperTexture)) {
        // The texture is decoded like the background, at the frame's size, so the two cover each
        // other without further scaling.
        const QImage vein = decodeStretched(EditorBgValue::parse(overlayPicture(effect, request.landscape)), size);
        if (picture.isNull() || vein.isNull())
            return frame;
        // Sigma and offset grow with the pixel ratio, so the effect looks alike on dense and
        // ordinary screens.
        gaussianBlur(picture, 1.5 * dpr);
        // Leaves a strip free at the left and top, 8 pixels wide at a ratio of 2. The picture is
        // squeezed into the rest, not cut.
        const QRectF target(QPointF(4 * dpr, 4 * dpr), QPointF(size.width(), size.height()));
        p.drawImage(target, picture);
        // Multiplying darkens the picture by the texture; over the empty strip, where there is
        // nothing to multiply with, the texture shows unchanged.
        p.setCompositionMode(QPainter::CompositionMode_Multiply);
        p.drawImage(QRect(QPoint(0, 0), size), vein);
        return frame;
    }
    // An unreadable picture still gives a full frame in a plain colour, without the effect.
    if (picture.isNull()) {
        frame.fill(placeholderColor(request.dark));
        return frame;
    }
    // Blurred before it is drawn, so the overlay added later stays sharp. At a ratio of 2 sigma is
    // 5.
    if (effect == text(glassDark) || effect == text(glassLight) || effect == text(waterDrops))
        gaussianBlur(picture, 2.5 * dpr);
    p.drawImage(0, 0, picture);
    if (effect == text(darken)) {
        // Black at 0.6 leaves 40 percent of each channel: 200 becomes 80.
        p.fillRect(frame.rect(), QColor::fromRgbF(0, 0, 0, 0.6f));
    } else if (effect == text(lighten)) {
        QColor c = QColor::fromRgba(0xFFDBE0EA);
        c.setAlphaF(0.6f);
        // Each channel keeps 40 percent and gains 60 percent of the tint: a red of 100 becomes 40
        // + 0.6 x 219, about 171.
        p.fillRect(frame.rect(), c);
    } else if (const QString overlay = overlayPicture(effect, request.landscape); !overlay.isEmpty()) {
        // If the overlay cannot be read, the blurred picture is kept as the result.
        const QImage top = decodeStretched(EditorBgValue::parse(overlay), size);
        if (!top.isNull())
            p.drawImage(0, 0, top);
    }
    return frame;
}

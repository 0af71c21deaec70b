#include "pages/editor_page/editor_bg_effects.h"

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
    if (full.isValid())
        reader.setScaledSize(size);
    QImage image = reader.read();
    if (image.isNull())
        return {};
    if (image.size() != size)
        image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Widths of three box blurs whose sum approximates a Gaussian of the given sigma.
std::array<int, 3> boxRadii(qreal sigma)
{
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

// One box blur of radius r along rows (step 1) or columns, each channel of premultiplied ARGB, edges clamped.
void boxPass(QImage &image, int r, bool horizontal)
{
    if (r <= 0)
        return;
    const int w = image.width();
    const int h = image.height();
    const int lines = horizontal ? h : w;
    const int length = horizontal ? w : h;
    const qsizetype stride = image.bytesPerLine() / 4;
    auto *bits = reinterpret_cast<quint32 *>(image.bits());
    std::vector<quint32> line(static_cast<size_t>(length));
    const int window = 2 * r + 1;
    for (int l = 0; l < lines; ++l) {
        quint32 *start = horizontal ? bits + l * stride : bits + l;
        const qsizetype step = horizontal ? 1 : stride;
        for (int i = 0; i < length; ++i)
            line[size_t(i)] = start[i * step];
        auto at = [&](int i) { return line[size_t(qBound(0, i, length - 1))]; };
        quint32 sum[4] = {0, 0, 0, 0};
        for (int i = -r; i <= r; ++i) {
            const quint32 p = at(i);
            for (int c = 0; c < 4; ++c)
                sum[c] += (p >> (8 * c)) & 0xFF;
        }
        for (int i = 0; i < length; ++i) {
            quint32 out = 0;
            for (int c = 0; c < 4; ++c)
                out |= ((sum[c] + window / 2) / window) << (8 * c);
            start[i * step] = out;
            const quint32 add = at(i + r + 1);
            const quint32 drop = at(i - r);
            for (int c = 0; c < 4; ++c)
                sum[c] += ((add >> (8 * c)) & 0xFF) - ((drop >> (8 * c)) & 0xFF);
        }
    }
}

} // namespace

QString EditorBgRequest::key() const
{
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
    const auto icon = [](int i) { return QStringLiteral("assets/icons/ic_effects_item_%1.png").arg(i); };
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
    return {};
}

QColor EditorBgEffects::placeholderColor(bool dark)
{
    return QColor::fromRgba(dark ? 0xFF333333 : 0xFFE8E8E8);
}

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
        renderer.setAspectRatioMode(Qt::IgnoreAspectRatio);
        QImage image(pixelSize, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        renderer.render(&p, QRectF(QPointF(0, 0), QSizeF(pixelSize)));
        return image;
    }
    const QFileInfo info(value.path);
    if (!info.isFile() || info.size() > maxPictureBytes)
        return {};
    return decodeFile(value.path, pixelSize);
}

void EditorBgEffects::gaussianBlur(QImage &image, qreal sigma)
{
    if (image.isNull() || sigma <= 0)
        return;
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (const int r : boxRadii(sigma)) {
        boxPass(image, r, true);
        boxPass(image, r, false);
    }
}

QImage EditorBgEffects::compose(const EditorBgRequest &request)
{
    const QSize size = request.pixelSize;
    if (size.isEmpty())
        return {};
    QImage frame(size, QImage::Format_ARGB32_Premultiplied);
    frame.fill(Qt::transparent);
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
        const QImage vein = decodeStretched(EditorBgValue::parse(overlayPicture(effect, request.landscape)), size);
        if (picture.isNull() || vein.isNull())
            return frame;
        gaussianBlur(picture, 1.5 * dpr);
        const QRectF target(QPointF(4 * dpr, 4 * dpr), QPointF(size.width(), size.height()));
        p.drawImage(target, picture);
        p.setCompositionMode(QPainter::CompositionMode_Multiply);
        p.drawImage(QRect(QPoint(0, 0), size), vein);
        return frame;
    }
    if (picture.isNull()) {
        frame.fill(placeholderColor(request.dark));
        return frame;
    }
    if (effect == text(glassDark) || effect == text(glassLight) || effect == text(waterDrops))
        gaussianBlur(picture, 2.5 * dpr);
    p.drawImage(0, 0, picture);
    if (effect == text(darken)) {
        p.fillRect(frame.rect(), QColor::fromRgbF(0, 0, 0, 0.6f));
    } else if (effect == text(lighten)) {
        QColor c = QColor::fromRgba(0xFFDBE0EA);
        c.setAlphaF(0.6f);
        p.fillRect(frame.rect(), c);
    } else if (const QString overlay = overlayPicture(effect, request.landscape); !overlay.isEmpty()) {
        const QImage top = decodeStretched(EditorBgValue::parse(overlay), size);
        if (!top.isNull())
            p.drawImage(0, 0, top);
    }
    return frame;
}

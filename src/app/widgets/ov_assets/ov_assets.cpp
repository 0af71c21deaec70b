/*
 * Turns asset names into resource files and renders them as pixmaps, kept in one cache for all
 * callers. A paint call works out the pixel ratio and size and asks for a pixmap; that step
 * resolves the path, looks in the cache and renders only on a miss. The cache has no lock and
 * QPixmap belongs to the GUI thread, so drawing calls belong there too.
 */
#include "widgets/ov_assets/ov_assets.h"

#include <QFile>
#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

namespace {

QString resourcePath(const QString &assetPath)
{
    return assetPath.startsWith(QLatin1String(":/")) ? assetPath : QStringLiteral(":/") + assetPath;
}

// Joins the inputs that decide the pixels, so the same icon in two tints gets two entries. An
// untinted 24x24 icon at ratio 2 ends in "|24x24|2|0".
QString cacheKey(const QString &path, QSize size, qreal dpr, const QColor &tint)
{
    return QStringLiteral("%1|%2x%3|%4|%5")
        .arg(path)
        .arg(size.width())
        .arg(size.height())
        .arg(dpr)
        .arg(tint.isValid() ? tint.rgba() : 0u);
}

} // namespace

QString OvAssets::resolve(const QString &assetPath)
{
    const QString path = resourcePath(assetPath);
    if (QFile::exists(path))
        return path;
    // Reached only when the .png itself is missing: "assets/a.png" is then tried as
    // ":/assets/a.svg".
    if (path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive)) {
        const QString svg = path.chopped(4) + QStringLiteral(".svg");
        if (QFile::exists(svg))
            return svg;
    }
    return {};
}

bool OvAssets::isVector(const QString &assetPath)
{
    return resolve(assetPath).endsWith(QLatin1String(".svg"), Qt::CaseInsensitive);
}

QPixmap OvAssets::pixmap(const QString &assetPath, QSize size, qreal devicePixelRatio, const QColor &tint)
{
    static QHash<QString, QPixmap> cache;
    const QString path = resolve(assetPath);
    if (path.isEmpty() || size.isEmpty())
        return {};
    const QString key = cacheKey(path, size, devicePixelRatio, tint);
    if (const auto it = cache.constFind(key); it != cache.cend())
        return *it;

    // Sized in device pixels: 24x24 at ratio 1.5 gives 36x36. The ratio is set on the pixmap only
    // at the end, so the drawing below works in plain pixels.
    const QSize device = (QSizeF(size) * devicePixelRatio).toSize();
    QImage image(device, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the image is converted.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        if (path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
            QSvgRenderer renderer(path);
            renderer.setAspectRatioMode(Qt::KeepAspectRatio);
            renderer.render(&p, QRectF(QPointF(0, 0), QSizeF(device)));
        } else {
            const QImage source(path);
            p.drawImage(QRectF(QPointF(0, 0), QSizeF(device)), source);
        }
        if (tint.isValid()) {
            // SourceIn multiplies the tint by the alpha already drawn, so a half-covered edge
            // pixel takes the tint at half strength.
            p.setCompositionMode(QPainter::CompositionMode_SourceIn);
            p.fillRect(image.rect(), tint);
        }
    }
    QPixmap pm = QPixmap::fromImage(image);
    pm.setDevicePixelRatio(devicePixelRatio);
    // Dropping everything past 512 entries bounds the memory; pixmaps already handed out live on
    // through implicit sharing.
    if (cache.size() > 512)
        cache.clear();
    cache.insert(key, pm);
    return pm;
}

bool OvAssets::paint(QPainter &painter, const QRectF &rect, const QString &assetPath, const QColor &tint)
{
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // A rect that rounds to nothing is raised to 1x1, because pixmap() answers an empty size with
    // null, which would read as a missing asset here.
    const QPixmap pm = pixmap(assetPath, rect.size().toSize().expandedTo(QSize(1, 1)), dpr, tint);
    if (pm.isNull())
        return false;
    painter.drawPixmap(rect, pm, QRectF(QPointF(0, 0), QSizeF(pm.size())));
    return true;
}

#pragma once

#include <QColor>
#include <QPixmap>
#include <QSize>
#include <QString>

class QPainter;
class QRectF;

// Pictures and icons compiled in as resources, looked up by their "assets/..." paths.
//
// Our icons are drawn as SVG. A path ending in ".png" that has no picture of its own is served from the SVG of
// the same name, rendered as a picture, so callers name icons the way the screens do either way.
class OvAssets final
{
public:
    // The resource path (":/assets/...") that serves the asset, or empty when there is none.
    static QString resolve(const QString &assetPath);
    static bool exists(const QString &assetPath) { return !resolve(assetPath).isEmpty(); }
    static bool isVector(const QString &assetPath);

    // The asset drawn into the rect; tinted with the colour when it is valid (every opaque pixel takes the colour,
    // keeping its alpha). Returns false when the asset is missing.
    static bool paint(QPainter &painter, const QRectF &rect, const QString &assetPath, const QColor &tint = {});
    // The asset as a pixmap of the given logical size at the device pixel ratio.
    static QPixmap pixmap(const QString &assetPath, QSize size, qreal devicePixelRatio = 1.0, const QColor &tint = {});

private:
    OvAssets() = delete;
};

/*
 * Draws one asset picture over the whole of a fixed-size widget, through a rounded clip path that
 * has to be set before the picture is painted.
 */
#include "widgets/ov_image/ov_rounded_asset.h"

#include <QPainter>
#include <QPainterPath>

#include "widgets/ov_assets/ov_assets.h"

OvRoundedAsset::OvRoundedAsset(QString assetPath, QSize size, qreal radius, QWidget *parent)
    : QWidget(parent)
    , m_assetPath(std::move(assetPath))
    , m_radius(radius)
{
    setFixedSize(size);
}

void OvRoundedAsset::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), m_radius, m_radius);
    p.setClipPath(clip);
    OvAssets::paint(p, QRectF(rect()), m_assetPath);
}

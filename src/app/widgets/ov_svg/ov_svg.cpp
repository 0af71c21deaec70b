/*
 * Paints one asset over the whole widget; the path is fixed at construction, the tint can change
 * later.
 */
#include "widgets/ov_svg/ov_svg.h"

#include <QPainter>

#include "widgets/ov_assets/ov_assets.h"

OvSvg::OvSvg(const QString &assetPath, std::optional<QColor> tint, int width, int height, QWidget *parent)
    : QWidget(parent)
    , m_path(assetPath)
    , m_tint(tint)
{
    setFixedSize(width, height);
    setAttribute(Qt::WA_TranslucentBackground);
}

void OvSvg::setTint(std::optional<QColor> tint)
{
    m_tint = tint;
    update();
}

void OvSvg::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // An absent tint is handed on as an invalid QColor.
    OvAssets::paint(painter, rect(), m_path, m_tint.value_or(QColor()));
}

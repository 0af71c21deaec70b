/*
 * Paints a theme's preview as an oval of fixed size: the fill first, then the outline, then the
 * label on top. The thumb text decides the fill, being tried as a colour first and loaded as a
 * picture otherwise.
 */
#include "pages/editor_setting_page/editor_theme_circle.h"

#include <QPainter>
#include <QPainterPath>

#include "core/utils/color_utils.h"
#include "core/utils/editor_theme_utils.h"
#include "widgets/ov_assets/ov_assets.h"
#include "widgets/ov_theme/ov_font_utils.h"

EditorThemeCircle::EditorThemeCircle(QString thumb, Options options, QWidget *parent)
    : QWidget(parent)
    , m_thumb(std::move(thumb))
    , m_options(std::move(options))
{
    setFixedSize(m_options.size);
}

void EditorThemeCircle::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(m_options.opacity);
    // A pen is centred on its path, so half its width is taken off each side to keep the outline
    // inside the widget: 0.5 wide on 56 by 55 gives an oval of 55.5 by 54.5.
    const qreal inset = m_options.outlineWidth / 2;
    const QRectF oval = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    QPainterPath path;
    path.addEllipse(oval);
    if (const auto argb = EditorBgValue::colorOf(m_thumb)) {
        p.fillPath(path, ColorUtils::fromArgb(*argb));
    } else {
        // The clip must end before the outline is drawn, or the outer half of the line would be
        // cut off.
        p.save();
        p.setClipPath(path);
        const QPixmap pm = OvAssets::pixmap(m_thumb, size(), devicePixelRatioF());
        if (!pm.isNull())
            p.drawPixmap(rect(), pm);
        p.restore();
    }
    p.setPen(QPen(m_options.outline, m_options.outlineWidth));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(oval);
    if (!m_options.label.isEmpty()) {
        p.setFont(OvFontUtils::px(m_options.labelSize));
        p.setPen(m_options.labelColor);
        // Keeps 2 px free at each side: a circle 56 wide leaves 52 for the label.
        const QString shown
            = p.fontMetrics().elidedText(m_options.label, Qt::ElideRight, qMax(0, width() - 4), Qt::TextSingleLine);
        p.drawText(rect(), Qt::AlignCenter, shown);
    }
}

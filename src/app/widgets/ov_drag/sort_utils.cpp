/*
 * Builds the floating picture of a dragged list row. The row is grabbed once into a pixmap, and an
 * animation raises the elevation from 0, repainting a growing shadow around the picture at each
 * step. The shadow's room is set as contents margins, which the drag controller subtracts when it
 * places the proxy.
 */
#include "widgets/ov_drag/sort_utils.h"

#include <cmath>

#include <QPainter>
#include <QPixmap>
#include <QVariantAnimation>
#include <QWidget>

namespace {

// Room around the row for the shadow at full elevation.
constexpr int shadowRoom = 6;

class RaisedRow final : public QWidget
{
public:
    explicit RaisedRow(QPixmap picture)
        : m_picture(std::move(picture))
    {
        setAttribute(Qt::WA_TranslucentBackground);
        setContentsMargins(shadowRoom, shadowRoom, shadowRoom, shadowRoom);
        // The pixmap counts device pixels: 400 x 80 at a ratio of 2 is a row of 200 x 40, which
        // makes the widget 212 x 52.
        const QSize row = m_picture.deviceIndependentSize().toSize();
        resize(row.width() + 2 * shadowRoom, row.height() + 2 * shadowRoom);
        auto *rise = new QVariantAnimation(this);
        rise->setStartValue(0.0);
        rise->setEndValue(SortUtils::proxyElevation);
        rise->setDuration(SortUtils::proxyAnimationMs);
        rise->setEasingCurve(QEasingCurve::InOutQuad);
        connect(rise, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
            m_elevation = value.toReal();
            update();
        });
        // The animation deletes itself when it ends; m_elevation keeps the last value for later
        // repaints.
        rise->start(QAbstractAnimation::DeleteWhenStopped);
    }

    qreal elevation() const { return m_elevation; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF row = QRectF(contentsRect());
        if (m_elevation > 0) {
            // Rings from the outside in, their alphas adding up to the shadow colour's under the row.
            const QColor full = QColor::fromRgba(SortUtils::proxyShadowColor);
            const int steps = std::max(2, int(std::ceil(m_elevation * 1.5)));
            const qreal dy = m_elevation * 0.4;
            painter.setPen(Qt::NoPen);
            for (int i = steps; i >= 1; --i) {
                // At elevation 3 there are ceil(4.5) = 5 rings, growing by 4.5, 3.6, 2.7, 1.8 and
                // 0.9. Where they overlap near the row the shadow is darkest, and dy moves them
                // down by 1.2.
                const qreal grow = m_elevation * 1.5 * i / steps;
                QColor ring = full;
                ring.setAlphaF(full.alphaF() / (steps + 1));
                painter.setBrush(ring);
                painter.drawRoundedRect(row.adjusted(-grow, -grow + dy, grow, grow + dy), grow, grow);
            }
        }
        // Drawn last, over the rings, which also fill the area under the row.
        painter.drawPixmap(row.topLeft(), m_picture);
    }

private:
    QPixmap m_picture;
    qreal m_elevation = 0;
};

} // namespace

QWidget *SortUtils::defaultProxyDecorator(QWidget *row)
{
    // A snapshot: changes to the row during the drag do not show in it.
    return new RaisedRow(row->grab());
}

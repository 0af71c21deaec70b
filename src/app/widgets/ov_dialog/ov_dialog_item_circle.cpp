/*
 * Shows a tappable round icon with a caption beneath it. The view keeps the caption, icon path,
 * danger flag and callback; onBuild resolves the theme colours and hands everything to a
 * CircleItem, which paints itself and runs the callback. CircleItem copies its colours at
 * construction, so a changed theme reaches it through a new build. Its size hint and its painting
 * use the same circle, gap and font size, which must stay in step or the caption may be cut off.
 */
#include "widgets/ov_dialog/ov_dialog_item_circle.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include "widgets/ov_assets/ov_assets.h"
#include "widgets/ov_theme/ov_font_utils.h"

namespace {

constexpr qreal circle = OvFontUtils::autoScale(52);
constexpr qreal iconPadding = 15;
constexpr qreal captionGap = 6;

class CircleItem final : public QWidget
{
public:
    CircleItem(const QString &caption, const QString &iconPath, QColor captionColor, const OvBaseTheme &colors,
        std::function<void()> onTap)
        : m_caption(caption)
        , m_iconPath(iconPath)
        , m_captionColor(captionColor)
        , m_circleColor(colors.itemBgF4)
        , m_iconColor(colors.text33)
        , m_onTap(std::move(onTap))
    {
        setObjectName(QStringLiteral("ovDialogItemCircle"));
        setAccessibleName(caption);
        setCursor(Qt::PointingHandCursor);
    }

    QSize sizeHint() const override
    {
        const QFontMetricsF metrics(OvFontUtils::px(13));
        // The hint is as wide as the wider of circle and caption; rounding to whole pixels may
        // lose a fraction, and the added pixel on each side makes up for it.
        return QSizeF(std::max(circle, metrics.horizontalAdvance(m_caption)), circle + captionGap + metrics.height())
            .toSize()
            .grownBy({1, 1, 1, 1});
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF round((width() - circle) / 2, 0, circle, circle);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_circleColor);
        painter.drawEllipse(round);
        // The padding comes off both sides, so the icon's box is 30 smaller than the circle: 22
        // for a circle of 52.
        const QRectF icon = round.adjusted(iconPadding, iconPadding, -iconPadding, -iconPadding);
        if (!m_iconPath.isEmpty())
            OvAssets::paint(painter, icon, m_iconPath, m_iconColor);
        const QFont font = OvFontUtils::px(13);
        painter.setFont(font);
        painter.setPen(m_captionColor);
        const QRectF text(0, round.bottom() + captionGap, width(), height() - round.bottom() - captionGap);
        painter.drawText(text, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
            QFontMetricsF(font).elidedText(m_caption, Qt::ElideRight, width()));
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap) {
            // The callback runs from a local copy, since it may close the sheet and destroy this
            // item along with m_onTap.
            const std::function<void()> onTap = m_onTap;
            onTap();
        }
    }

private:
    QString m_caption;
    QString m_iconPath;
    QColor m_captionColor;
    QColor m_circleColor;
    QColor m_iconColor;
    std::function<void()> m_onTap;
};

} // namespace

OvDialogItemCircle::OvDialogItemCircle(
    QString caption, QString iconPath, bool isDanger, std::function<void()> onTap, QWidget *parent)
    : OvStatelessView(parent)
    , m_caption(std::move(caption))
    , m_iconPath(std::move(iconPath))
    , m_isDanger(isDanger)
    , m_onTap(std::move(onTap))
{ }

QColor OvDialogItemCircle::captionColor() const
{
    return m_isDanger ? colors().danger : QColor::fromRgba(captionGrey);
}

QColor OvDialogItemCircle::iconColor() const
{
    return colors().text33;
}

QWidget *OvDialogItemCircle::onBuild()
{
    const OvBaseTheme c = colors();
    return new CircleItem(m_caption, m_iconPath, captionColor(), c, m_onTap);
}

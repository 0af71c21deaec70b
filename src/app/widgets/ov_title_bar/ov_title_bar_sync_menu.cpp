/*
 * Draws the sync action of a title bar and starts a sync when it is tapped. onBuild watches two
 * sync flags and keeps them in members, and paintEvent picks the spinner or the icon from those
 * copies. The spin timer runs while m_syncing is set; each tick turns the angle and asks for a
 * repaint.
 */
#include "widgets/ov_title_bar/ov_title_bar_sync_menu.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include "core/sync/sync_utils.h"
#include "core/utils/task_utils.h"
#include "widgets/ov_assets/ov_assets.h"
#include "widgets/ov_title_bar/ov_title_bar_icon_menu.h"
#include "widgets/ov_tooltip/ov_tooltip.h"

namespace {

constexpr int side = OvTitleBarIconMenu::iconSize;

} // namespace

OvTitleBarSyncMenu::OvTitleBarSyncMenu(const QColor &color, QWidget *parent)
    : OvStatelessView(parent)
    , m_color(color)
    , m_spin(new QTimer(this))
    , m_tooltip(new OvTooltip(this, QStringLiteral("同步")))
{
    setFixedSize(side, side);
    setCursor(Qt::PointingHandCursor);
    m_spin->setInterval(16);
    // Six degrees per 16 ms tick makes a full turn in 60 ticks, about 0.96 s. The modulo keeps the
    // angle within 0 to 354.
    connect(m_spin, &QTimer::timeout, this, [this] {
        m_angle = (m_angle + 6) % 360;
        update();
    });
}

QWidget *OvTitleBarSyncMenu::onBuild()
{
    // Paints itself; the build only reads the two flags so that a change rebuilds (and repaints) it.
    m_syncing = watch(SyncUtils::isSyncing());
    m_needSync = watch(SyncUtils::isNeedSync());
    m_tooltip->setText(m_syncing ? QStringLiteral("同步中") : QStringLiteral("同步"));
    setAccessibleName(m_tooltip->text());
    if (m_syncing)
        m_spin->start();
    else
        m_spin->stop();
    update();
    return nullptr;
}

void OvTitleBarSyncMenu::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = std::min<qreal>(side, std::min(width(), height()));
    const qreal scale = s / side;
    const QRectF square((width() - s) / 2, (height() - s) / 2, s, s);
    if (m_syncing) {
        const qreal pad = spinnerPadding * scale;
        QPen pen(m_color, spinnerStroke * scale);
        pen.setCapStyle(Qt::FlatCap);
        p.setPen(pen);
        const qreal half = pen.widthF() / 2;
        // Qt counts arc angles in sixteenths of a degree, counter-clockwise, so the negated start
        // turns the spinner clockwise. The pen straddles its path, hence the extra half stroke: at
        // 32 px the box is inset by 8 + 1 and the stroke's outer edge lies exactly 8 px in.
        p.drawArc(square.adjusted(pad + half, pad + half, -pad - half, -pad - half), -m_angle * 16, 270 * 16);
        return;
    }
    const qreal pad = OvTitleBarIconMenu::iconPadding * scale;
    OvAssets::paint(
        p, square.adjusted(pad, pad, -pad, -pad), QStringLiteral("assets/icons/ic_common_sync.png"), m_color);
    if (m_needSync) {
        const qreal d = waitingDotSize * scale;
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(waitingDotColor));
        p.drawEllipse(QRectF(square.center().x() - d / 2, square.bottom() - d, d, d));
    }
}

void OvTitleBarSyncMenu::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() == Qt::LeftButton)
        m_pressed = true;
}

void OvTitleBarSyncMenu::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // A release outside the widget cancels the tap.
    const bool tapped = m_pressed && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (tapped)
        TaskUtils::fireAndForget(SyncUtils::syncAll(true), QStringLiteral("sync from the title bar"));
}

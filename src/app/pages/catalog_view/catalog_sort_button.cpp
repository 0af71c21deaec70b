/*
 * Shows the current catalogue order as an icon and flips it on a left click. The click writes the
 * shared setting and nothing else; the repaint comes from the setting's change signal, so the icon
 * also follows a change made elsewhere.
 */
#include "pages/catalog_view/catalog_sort_button.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include "core/setting/setting_utils.h"
#include "core/ui/ui_bridge.h"
#include "core/utils/task_utils.h"
#include "widgets/ov_assets/ov_assets.h"
#include "widgets/ov_theme/ov_theme_utils.h"

namespace {

QCoro::Task<> toggleOrder()
{
    BoolSetting &reverse = SettingUtils::isCatalogReverse();
    co_await reverse.setValue(!reverse.getValue());
    // Read again after the write has finished, so the toast names the order now in force.
    UiBridge::toast(reverse.getValue() ? QStringLiteral("倒序显示") : QStringLiteral("正序显示"));
}

} // namespace

CatalogSortButton::CatalogSortButton(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("catalogSortButton"));
    setFixedSize(40, 40);
    setCursor(Qt::PointingHandCursor);
    connect(
        &SettingUtils::isCatalogReverse().observable(), &ObservableBase::changed, this, qOverload<>(&QWidget::update));
}

void CatalogSortButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QString icon = SettingUtils::isCatalogReverse().getValue()
        ? QStringLiteral("assets/svgs/common_sort_desc.svg")
        : QStringLiteral("assets/svgs/common_sort_asc.svg");
    OvAssets::paint(painter, QRectF(13, 13, 14, 14), icon, OvThemeUtils::getColors(this).textAA);
}

void CatalogSortButton::mousePressEvent(QMouseEvent *event)
{
    // An accepted press makes Qt send the release here too; other buttons pass on to the parent.
    event->setAccepted(event->button() == Qt::LeftButton);
}

void CatalogSortButton::mouseReleaseEvent(QMouseEvent *event)
{
    // Dragging off the button before letting go cancels the click.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) {
        event->ignore();
        return;
    }
    TaskUtils::fireAndForget(toggleOrder(), QStringLiteral("order of the catalogue"));
}

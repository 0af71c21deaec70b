/*
 * Builds the shelf settings sheet from three switch rows bound to stored settings. onBuild reads
 * the values through watch, so a stored change leads to a new build that shows it; a flipped
 * switch goes through store, which writes in the background. The shadow row first asks for the
 * shelf mode and may refuse.
 */
#include "dialogs/bottom_dialog/shelf_setting_dialog.h"

#include <QPointer>
#include <QVBoxLayout>

#include "core/setting/setting_utils.h"
#include "core/ui/ui_bridge.h"
#include "core/utils/task_utils.h"
#include "widgets/ov_dialog/dialog_utils.h"
#include "widgets/ov_dialog/ov_dialog_cancel.h"
#include "widgets/ov_dialog/ov_dialog_title.h"
#include "widgets/ov_item/ov_item.h"
#include "widgets/ov_switch/ov_switch.h"

namespace {

const QString classicMode = QStringLiteral("classics");

// Starts the write without waiting for it, since a switch callback is a plain function. The
// setting's key goes into the task's label, so the three settings can be told apart there.
void store(BoolSetting &setting, bool value)
{
    TaskUtils::fireAndForget(setting.setValue(value), QStringLiteral("store ") + setting.key());
}

QWidget *switchRow(const QString &text, bool value, std::function<void(bool)> onChanged)
{
    auto *toggle = new OvSwitch(value, std::move(onChanged));
    // The row's text doubles as the object name that switchOf searches for, so changing a caption
    // also changes the key its callers must pass.
    toggle->setObjectName(text);
    auto *row = new OvItem(text, {.child = toggle, .isLarge = true});
    row->setContentsMargins(ShelfSettingDialog::rowInset, 0, ShelfSettingDialog::rowInset, 0);
    return row;
}

} // namespace

ShelfSettingDialog::ShelfSettingDialog(QWidget *parent)
    : OvStatelessView(parent)
{
    setObjectName(QStringLiteral("shelfSettingDialog"));
}

void ShelfSettingDialog::show()
{
    DialogUtils::showBottomDialog(new ShelfSettingDialog);
}

OvSwitch *ShelfSettingDialog::switchOf(const QString &rowText) const
{
    return findChild<OvSwitch *>(rowText);
}

QWidget *ShelfSettingDialog::onBuild()
{
    // The switch callbacks keep these references after onBuild has returned, so the settings have
    // to outlive the sheet.
    BoolSetting &shadow = SettingUtils::isShowShadow();
    BoolSetting &flag = SettingUtils::isShowFlag();
    BoolSetting &followTheme = SettingUtils::isFlagFollowTheme();

    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, topSpace, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new OvDialogTitle(QStringLiteral("书架设置")));
    layout->addWidget(switchRow(QStringLiteral("显示封面阴影"), watch(shadow.observable()), [&shadow](bool value) {
        // The classic cards draw no shadow; the mode is read at the moment of the switch.
        if (SettingUtils::shelfMode().getValue() == classicMode) {
            UiBridge::toast(QStringLiteral("经典模式下不支持显示阴影"));
            return;
        }
        store(shadow, value);
    }));
    layout->addWidget(switchRow(
        QStringLiteral("显示作品标签"), watch(flag.observable()), [&flag](bool value) { store(flag, value); }));
    layout->addWidget(switchRow(QStringLiteral("标签跟随主题"), watch(followTheme.observable()),
        [&followTheme](bool value) { store(followTheme, value); }));
    layout->addSpacing(cancelSpace);
    // The cancel callback goes through a guarded pointer, so a press that arrives after the sheet
    // was destroyed does nothing.
    QPointer<ShelfSettingDialog> self(this);
    layout->addWidget(new OvDialogCancel([self] {
        if (self)
            DialogUtils::close(self);
    }));
    return column;
}

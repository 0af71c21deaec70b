/*
 * Builds the lined-paper settings inside one OvObx whose content depends on the show switch. The
 * block watches the switches, so toggling one makes the column anew, while the two sliders follow
 * their settings in place and are not rebuilt by their own changes.
 */
#include "pages/editor_setting_page/editor_row_line_dialog.h"

#include <cmath>

#include <QVBoxLayout>

#include "core/setting/setting_utils.h"
#include "core/utils/task_utils.h"
#include "pages/editor_setting_page/editor_setting_controls.h"
#include "pages/editor_setting_page/editor_setting_labels.h"
#include "widgets/ov_item/ov_item.h"
#include "widgets/ov_item/ov_item_slider.h"
#include "widgets/ov_switch/ov_switch.h"
#include "widgets/ov_view/ov_obx.h"

namespace {

OvItem *switchRow(OvObx &obx, const QString &title, BoolSetting &setting)
{
    return new OvItem(title, {.child = EditorSettingControls::settingSwitch(obx, setting)});
}

} // namespace

EditorRowLineDialog::EditorRowLineDialog(QWidget *parent)
    : EditorBaseDialog(parent)
{ }

QString EditorRowLineDialog::getTitle() const
{
    return QStringLiteral("行间线");
}

QWidget *EditorRowLineDialog::buildWidgets()
{
    return new OvObx([](OvObx &obx) -> QWidget * {
        auto *column = new QWidget;
        auto *layout = new QVBoxLayout(column);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(switchRow(obx, QStringLiteral("显示"), SettingUtils::editorRowLineShow()));
        // No extra subscription is needed for this read: the switch made just above already
        // watches the same setting, so turning it on or off runs this builder again and adds or
        // drops the rows below.
        if (SettingUtils::editorRowLineShow().getValue()) {
            layout->addWidget(switchRow(obx, QStringLiteral("文字居中"), SettingUtils::editorRowLineCenter()));
            layout->addWidget(switchRow(obx, QStringLiteral("虚线"), SettingUtils::editorRowLineDash()));

            // Ten divisions over 1 to 10 are steps of 0.9: the eleven positions store 1, 1, 2, ... 10.
            layout->addWidget(new OvItem(QStringLiteral("线宽　　"),
                {.child = EditorSettingControls::wholeSlider(SettingUtils::editorRowLineWidth(), 2, 1, 10, 10)}));

            // opacity is a reference to the setting, so the lambdas that capture it do not depend
            // on this builder's locals.
            DoubleSetting &opacity = SettingUtils::editorRowLineOpacity();
            // 99 divisions over 0.1 to 1.0 are steps of about 0.0091, so some neighbours share a
            // label: 0.1 and 0.109 both show 10%, 0.118 shows 11%. The clamp affects what is
            // shown: a stored 0.02 appears as 10%.
            auto *opacitySlider = new OvItemSlider(qBound(0.1, opacity.getValue(), 1.0), 0.3, 0.1, 1.0, 99,
                [&opacity](double v) { TaskUtils::fireAndForget(opacity.setValue(v), QStringLiteral("lined paper")); },
                {.onFormatValue = &EditorSettingLabels::percentLabel});
            opacitySlider->setObjectName(opacity.key());
            opacitySlider->follow(
                opacity.observable(), [&opacity] { return OvNumber(qBound(0.1, opacity.getValue(), 1.0)); });
            layout->addWidget(new OvItem(QStringLiteral("不透明度"), {.child = opacitySlider}));
        }
        layout->addStretch(1);
        return column;
    });
}

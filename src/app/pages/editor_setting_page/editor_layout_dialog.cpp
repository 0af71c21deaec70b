/*
 * Lays out the layout settings as a column of labelled rows, with a stretch at the end that takes
 * the spare height. The sliders and tabs are made once per build and follow their settings in
 * place, whereas the two switches sit in an OvObx that makes them anew when either setting
 * changes.
 */
#include "pages/editor_setting_page/editor_layout_dialog.h"

#include <QVBoxLayout>

#include "core/setting/setting_editor_layout.h"
#include "core/setting/setting_utils.h"
#include "pages/editor_setting_page/editor_setting_controls.h"
#include "widgets/ov_item/ov_item.h"
#include "widgets/ov_item/ov_item_slider.h"
#include "widgets/ov_item/ov_item_tabs.h"
#include "widgets/ov_switch/ov_switch.h"
#include "widgets/ov_view/ov_obx.h"

EditorLayoutDialog::EditorLayoutDialog(QWidget *parent)
    : EditorBaseDialog(parent)
{ }

QString EditorLayoutDialog::getTitle() const
{
    return QStringLiteral("页面布局设置");
}

QWidget *EditorLayoutDialog::buildWidgets()
{
    // Just the switches are inside the rebuilt block. With the sliders in it too, toggling a
    // switch would replace them all. The block is created first but added to the column last,
    // below the bottom-space row.
    auto *switches = new OvObx([](OvObx &obx) -> QWidget * {
        auto *column = new QWidget;
        auto *layout = new QVBoxLayout(column);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(new OvItem(QStringLiteral("底部信息栏"),
            {.child = EditorSettingControls::settingSwitch(obx, SettingUtils::editorLayoutBottomInfoBar())}));
        layout->addWidget(new OvItem(QStringLiteral("标题栏透明"),
            {.child = EditorSettingControls::settingSwitch(obx, SettingUtils::editorLayoutTransparentTitleBar())}));
        return column;
    });
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new OvItem(QStringLiteral("标题"), {.child = EditorSettingControls::titleAlignTabs()}));
    layout->addWidget(new OvItem(QStringLiteral("间距"),
        {.child = EditorSettingControls::wholeSlider(SettingUtils::editorLayoutFontSpacing(), 8)}));
    layout->addWidget(new OvItem(QStringLiteral("行距"),
        {.child = EditorSettingControls::wholeSlider(SettingUtils::editorLayoutRowSpacing(), 18)}));
    layout->addWidget(new OvItem(QStringLiteral("边距"),
        {.child = EditorSettingControls::wholeSlider(SettingEditorLayoutHorizontalPadding::setting(), 4)}));
    // No callback is given here, so a change of the blank space is stored and nothing more
    // follows, unlike in EditorLayoutDesktop.
    layout->addWidget(
        new OvItem(QStringLiteral("底部安全距离"), {.child = EditorSettingControls::bottomSpaceSlider()}));
    layout->addWidget(switches);
    layout->addStretch(1);
    return column;
}

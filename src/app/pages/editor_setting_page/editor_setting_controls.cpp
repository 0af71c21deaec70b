/*
 * Makes the sliders, tabs, switches and frames that the editor's panels and sheets are put
 * together from. The sliders and the tabs write their setting through a task that is not awaited
 * and are updated by the setting's observable, so two controls on one setting agree. The switch is
 * instead read through an OvObx and replaced when that block builds again. Controls bound to a
 * setting take its key as their object name.
 */
#include "pages/editor_setting_page/editor_setting_controls.h"

#include <cmath>

#include <QScrollArea>
#include <QVBoxLayout>

#include "core/setting/setting_editor_layout.h"
#include "core/setting/setting_utils.h"
#include "core/utils/task_utils.h"
#include "pages/editor_setting_page/editor_setting_labels.h"
#include "widgets/ov_container/ov_container.h"
#include "widgets/ov_dialog/dialog_utils.h"
#include "widgets/ov_item/ov_item_slider.h"
#include "widgets/ov_item/ov_item_tabs.h"
#include "widgets/ov_svg/ov_svg.h"
#include "widgets/ov_switch/ov_switch.h"
#include "widgets/ov_theme/ov_font_utils.h"
#include "widgets/ov_view/ov_obx.h"

namespace {

// A free coroutine rather than a lambda: its parameters are copied into the coroutine frame, so
// the value and the callback last until the store is done, even if the slider is gone. If the
// store throws, afterStored is not run.
QCoro::Task<> storeBottomSpace(double value, std::function<void()> afterStored)
{
    co_await SettingEditorLayoutBottomSafeDistance::setValue(value);
    if (afterStored)
        afterStored();
}

} // namespace

OvItemSlider *EditorSettingControls::wholeSlider(
    IntSetting &setting, int reset, int minimum, int maximum, int divisions)
{
    // The bounds are captured by value because follow is handed this lambda for use after
    // wholeSlider returns. Clamping happens in 64 bits before the cut to int, so a stored
    // 5000000000 shows as 50 with the default range instead of overflowing.
    const auto shown = [&setting, minimum, maximum] {
        return OvNumber(int(qBound(qint64(minimum), setting.getValue(), qint64(maximum))));
    };
    auto *slider = new OvItemSlider(shown(), double(reset), minimum, maximum, divisions,
        [&setting](double v) {
            // trunc drops the fraction: 2.8 is stored as 2.
            TaskUtils::fireAndForget(setting.setValue(qint64(std::trunc(v))), QStringLiteral("editor setting"));
        },
        {.onFormatValue = &EditorSettingLabels::wholeLabel});
    slider->setObjectName(setting.key());
    slider->follow(setting.observable(), shown);
    return slider;
}

OvItemTabs *EditorSettingControls::titleAlignTabs()
{
    Setting<LayoutTitleAlign> &align = SettingUtils::editorLayoutTitleAlign();
    auto *tabs = OvItemTabs::of<LayoutTitleAlign>(
        EnumUtils::members<LayoutTitleAlign>(), [](const LayoutTitleAlign &a) { return EnumUtils::label(a); },
        [&align](const LayoutTitleAlign &a) { return align.getValue() == a; },
        [&align](
            const LayoutTitleAlign &a) { TaskUtils::fireAndForget(align.setValue(a), QStringLiteral("page layout")); });
    tabs->setObjectName(align.key());
    tabs->dependOn(align.observable());
    return tabs;
}

OvItemSlider *EditorSettingControls::bottomSpaceSlider(std::function<void()> afterStored)
{
    DoubleSetting &bottom = SettingEditorLayoutBottomSafeDistance::setting();
    const auto shown = [&bottom] { return OvNumber(qBound(0.0, bottom.getValue(), 0.8)); };
    // 80 divisions over 0 to 0.8 make each step 0.01, one percent on the label. The lambda's own
    // afterStored is const, so each call copies it and later changes still have it.
    auto *slider = new OvItemSlider(shown(), SettingEditorLayoutBottomSafeDistance::defValue, 0, 0.8, 80,
        [afterStored = std::move(afterStored)](
            double v) { TaskUtils::fireAndForget(storeBottomSpace(v, afterStored), QStringLiteral("page layout")); },
        {.onFormatValue = &EditorSettingLabels::percentLabel});
    slider->setObjectName(bottom.key());
    slider->follow(bottom.observable(), shown);
    return slider;
}

OvSwitch *EditorSettingControls::settingSwitch(OvObx &obx, BoolSetting &setting)
{
    // watch ties the enclosing block to the setting, so anything else built in that block is
    // replaced as well on a change.
    auto *toggle = new OvSwitch(obx.watch(setting.observable()), [&setting](bool value) {
        TaskUtils::fireAndForget(setting.setValue(value), QStringLiteral("editor setting"));
    });
    toggle->setObjectName(setting.key());
    return toggle;
}

OvContainer *EditorSettingControls::toggleCell(
    const QString &name, bool on, int width, QColor iconColor, std::function<void()> tap)
{
    const QColor lightGrey = QColor::fromRgba(0xFFE2E2E2);
    const int iconSize = int(OvFontUtils::autoScale(17));
    auto *cell = new OvContainer({.child
        = new OvSvg(QStringLiteral("assets/icons/ic_editor_font_%1.png").arg(name), iconColor, iconSize, iconSize),
        .width = int(OvFontUtils::autoScale(width)),
        .height = int(OvFontUtils::autoScale(26)),
        .color = on ? std::optional<QColor>(lightGrey) : std::nullopt,
        .alignment = Qt::AlignCenter,
        .borderRadius = 3,
        .borderColor = lightGrey,
        .borderWidth = 0.8,
        .onTap = std::move(tap)});
    cell->setObjectName(name);
    cell->setProperty("on", on);
    return cell;
}

void EditorSettingControls::showSheet(QWidget *view)
{
    DialogUtils::BottomOptions options;
    options.barrierColor = Qt::transparent;
    options.enterDuration = 0;
    options.exitDuration = 0;
    DialogUtils::showBottomDialog(view, options);
}

QScrollArea *EditorSettingControls::transparentScroll(QWidget *body)
{
    auto *area = new QScrollArea;
    // A click in a panel leaves the keyboard focus in the field the writer was typing in.
    area->setFocusPolicy(Qt::NoFocus);
    area->setFrameShape(QFrame::NoFrame);
    // The body is resized with the viewport. With the horizontal bar off, a body whose minimum
    // width is larger would be cut at the side.
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The type selector matters: a rule without one would pass to the child widgets too.
    area->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    area->viewport()->setAutoFillBackground(false);
    area->setWidget(body);
    // Setting the widget turns its background on.
    body->setAutoFillBackground(false);
    return area;
}

QWidget *EditorSettingControls::titledScroll(QWidget *titleRow, QWidget *body, QScrollArea **scroll)
{
    QScrollArea *area = transparentScroll(body);
    if (scroll)
        *scroll = area;

    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Only the body scrolls; the title row stays in place above it.
    layout->addWidget(titleRow);
    layout->addWidget(area, 1);
    return column;
}

#include "pages/editor_setting_page/editor_layout_desktop.h"

#include <cmath>

#include "core/setting/setting_editor_layout.h"
#include "core/setting/setting_utils.h"
#include "core/utils/task_utils.h"
#include "pages/book_page/book_logic.h"
#include "pages/editor_setting_page/editor_setting_labels.h"
#include "pages/editor_setting_page/editor_setting_view_desktop.h"
#include "widgets/ov_item/ov_item_slider.h"
#include "widgets/ov_item/ov_item_tabs.h"

namespace {

constexpr int sliderHeight = 40;

OvItemSlider *wholeSlider(IntSetting &setting, int reset)
{
    auto *slider = new OvItemSlider(int(setting.getValue()), double(reset), 0, 50, 50,
        [&setting](double v) {
            TaskUtils::fireAndForget(setting.setValue(qint64(std::trunc(v))), QStringLiteral("page layout"));
        },
        {.onFormatValue = &EditorSettingLabels::wholeLabel});
    slider->setObjectName(setting.key());
    slider->setFixedHeight(sliderHeight);
    slider->follow(setting.observable(), [&setting] { return OvNumber(int(setting.getValue())); });
    return slider;
}

QCoro::Task<> storeBottomSpace(double value, QPointer<BookLogic> logic, std::function<void(BookLogic *)> onStored)
{
    co_await SettingEditorLayoutBottomSafeDistance::setValue(value);
    if (logic && logic->curTagLogic().value() && onStored)
        onStored(logic);
}

} // namespace

EditorLayoutDesktop::EditorLayoutDesktop(
    BookLogic *logic, std::function<void(BookLogic *)> onBottomSpaceStored, QWidget *parent)
    : OvStatelessView(parent)
    , m_logic(logic)
    , m_onBottomSpaceStored(std::move(onBottomSpaceStored))
{ }

QWidget *EditorLayoutDesktop::onBuild()
{
    Setting<LayoutTitleAlign> &align = SettingUtils::editorLayoutTitleAlign();
    auto *tabs = OvItemTabs::of<LayoutTitleAlign>(
        EnumUtils::members<LayoutTitleAlign>(), [](const LayoutTitleAlign &a) { return EnumUtils::label(a); },
        [&align](const LayoutTitleAlign &a) { return align.getValue() == a; },
        [&align](
            const LayoutTitleAlign &a) { TaskUtils::fireAndForget(align.setValue(a), QStringLiteral("page layout")); });
    tabs->setObjectName(align.key());
    tabs->dependOn(align.observable());
    tabs->setFixedHeight(sliderHeight);

    DoubleSetting &bottom = SettingEditorLayoutBottomSafeDistance::setting();
    auto *bottomSlider = new OvItemSlider(qBound(0.0, bottom.getValue(), 0.8),
        SettingEditorLayoutBottomSafeDistance::defValue, 0, 0.8, 80,
        [logic = m_logic, onStored = m_onBottomSpaceStored](double v) {
            TaskUtils::fireAndForget(storeBottomSpace(v, logic, onStored), QStringLiteral("page layout"));
        },
        {.onFormatValue = &EditorSettingLabels::percentLabel});
    bottomSlider->setObjectName(bottom.key());
    bottomSlider->setFixedHeight(sliderHeight);
    bottomSlider->follow(bottom.observable(), [&bottom] { return OvNumber(qBound(0.0, bottom.getValue(), 0.8)); });

    return new EditorSettingViewDesktop(QStringLiteral("页面布局"),
        {
            new EditorRightViewItemDesktop(QStringLiteral("文章标题"), tabs),
            new EditorRightViewItemDesktop(
                QStringLiteral("字间距"), wholeSlider(SettingUtils::editorLayoutFontSpacing(), 8)),
            new EditorRightViewItemDesktop(
                QStringLiteral("行间距"), wholeSlider(SettingUtils::editorLayoutRowSpacing(), 18)),
            new EditorRightViewItemDesktop(
                QStringLiteral("左右边距"), wholeSlider(SettingEditorLayoutHorizontalPadding::setting(), 4)),
            new EditorRightViewItemDesktop(QStringLiteral("底部安全距离"), bottomSlider),
        });
}

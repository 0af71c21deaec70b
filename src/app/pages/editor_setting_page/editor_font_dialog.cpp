/*
 * Builds the phone font sheet in two parts: a size slider that is made once, and a block below it
 * that is rebuilt when the colour, style or family changes. Handlers store straight into the
 * settings, and the widgets follow those. The family row opens a second sheet, whose two rows
 * start the font file picker or the reset. The weight tabs sit inside the rebuilt block but follow
 * their setting on their own.
 */
#include "pages/editor_setting_page/editor_font_dialog.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/font/font_setting_utils.h"
#include "core/setting/setting_utils.h"
#include "core/utils/color_utils.h"
#include "core/utils/editor_theme_utils.h"
#include "core/utils/task_utils.h"
#include "pages/editor_setting_page/editor_color_dialog.h"
#include "pages/editor_setting_page/editor_setting_controls.h"
#include "widgets/ov_container/ov_container.h"
#include "widgets/ov_dialog/dialog_utils.h"
#include "widgets/ov_dialog/ov_list_dialog.h"
#include "widgets/ov_flex/ov_flex.h"
#include "widgets/ov_item/ov_item.h"
#include "widgets/ov_item/ov_item_arrow.h"
#include "widgets/ov_item/ov_item_slider.h"
#include "widgets/ov_item/ov_item_tabs.h"
#include "widgets/ov_view/ov_obx.h"

namespace {

// Reads the stored value at the tap, so the handler needs no state from the build.
void flip(BoolSetting &setting)
{
    TaskUtils::fireAndForget(setting.setValue(!setting.getValue()), QStringLiteral("font style"));
}

} // namespace

EditorFontDialog::EditorFontDialog(QWidget *parent)
    : EditorBaseDialog(parent)
{ }

QString EditorFontDialog::getTitle() const
{
    return QStringLiteral("字体设置");
}

void EditorFontDialog::showFamilySheet()
{
    // The two texts serve as both the rows' labels and their values; the handler tells the rows
    // apart by comparing with the reset text, so they must differ.
    const QString pick = QStringLiteral("选择字体文件（.ttf格式）");
    const QString reset = QStringLiteral("恢复默认字体");
    auto *sheet = new OvListDialog<QString>(
        QStringLiteral("字体"), {pick, reset}, [reset](OvListDialog<QString> *dialog, const QString &row) -> QWidget * {
            return new OvItem(row, {.onTap = [dialog, row, reset] {
                // The sheet is told to close before the font work starts, so the file picker does
                // not have to wait for it.
                DialogUtils::close(dialog);
                TaskUtils::fireAndForget(
                    row == reset ? FontSettingUtils::resetDefaultFontFamily() : FontSettingUtils::pickFontFile(),
                    QStringLiteral("font family"));
            }});
        });
    DialogUtils::showBottomDialog(sheet);
}

QWidget *EditorFontDialog::buildWidgets()
{
    // The size slider is made once and follows the setting in place, so a drag is never interrupted.
    DoubleSetting &size = SettingUtils::editorFontSize();
    // The stored size is bounded for display only: a stored 40 shows as 36 and a stored 3 as 4,
    // and the bounding itself writes nothing back. Capturing size by reference is sound after the
    // return, since it refers to the setting and not to a local value.
    auto *slider = new OvItemSlider(qBound(4.0, size.getValue(), 36.0), SettingUtils::defEditorFontSize, 4, 36, 64,
        [&size](double v) { TaskUtils::fireAndForget(size.setValue(v), QStringLiteral("font size")); });
    slider->setObjectName(size.key());
    // The same bounds apply when the setting changes later, so the slider is not handed a value
    // outside its range.
    slider->follow(size.observable(), [&size] { return OvNumber(qBound(4.0, size.getValue(), 36.0)); });

    auto *rest = new OvObx([](OvObx &obx) -> QWidget * {
        const OvBaseTheme theme = obx.colors();
        // Neither value is used directly; watching both settings redraws the swatch, whose colour
        // comes from EditorThemeUtils.
        obx.watch(SettingUtils::editorFontColor().observable());
        obx.watch(SettingUtils::editorFontColorDark().observable());
        const bool italic = obx.watch(SettingUtils::editorFontItalic().observable());
        const bool underline = obx.watch(SettingUtils::editorFontUnderline().observable());
        // Two values describe the family: the stored one tells whether a font was chosen at all,
        // the other gives the name to show. An empty stored value shows the default label whatever
        // the other holds.
        const QString stored = obx.watch(SettingUtils::editorFontFamily().observable());
        const QString family = obx.watch(FontSettingUtils::editorFontFamily());

        auto *swatch = new OvContainer({.width = 26,
            .height = 26,
            .color = EditorThemeUtils::editorFontColor(),
            .borderRadius = 5,
            .borderColor = QColor::fromRgba(0xFFECECEC),
            .borderWidth = 0.8});
        auto *colour = new OvFlex({swatch, new OvItemArrow({.text = QString()})}, {.mainAxisMax = false});
        auto *colourRow = new OvItem(QStringLiteral("颜色"),
            {.child = colour, .onTap = [] {
                 // The starting colour is read at the tap, and the callback holds nothing of the
                 // row, so it still works after a picked colour has rebuilt this block.
                 auto *dialog = new EditorColorDialog(EditorThemeUtils::editorFontColor(), [](QColor c) {
                     TaskUtils::fireAndForget(EditorThemeUtils::setEditorFontColor(IntColorComponents::getValue(c)),
                         QStringLiteral("font colour"));
                 });
                 // Without a position the popup's y is 0 + 16 = 16, wherever the row was tapped.
                 dialog->show(nullptr, std::nullopt);
             }});
        colourRow->setObjectName(QStringLiteral("colour"));

        auto *styles = new QWidget;
        auto *styleLayout = new QHBoxLayout(styles);
        styleLayout->setContentsMargins(0, 0, 0, 0);
        styleLayout->setSpacing(16);
        styleLayout->addStretch(1);
        styleLayout->addWidget(EditorSettingControls::toggleCell(
            QStringLiteral("italic"), italic, 50, theme.text99, [] { flip(SettingUtils::editorFontItalic()); }));
        styleLayout->addWidget(EditorSettingControls::toggleCell(QStringLiteral("underline"), underline, 50,
            theme.text99, [] { flip(SettingUtils::editorFontUnderline()); }));

        Setting<OvFontWeight> &weight = SettingUtils::ovFontWeight();
        // The tabs ask the setting which member is chosen each time and keep no copy from the
        // build, so a refresh in place shows the current weight.
        auto *weights = OvItemTabs::of<OvFontWeight>(
            EnumUtils::members<OvFontWeight>(), [](const OvFontWeight &w) { return EnumUtils::label(w); },
            [&weight](const OvFontWeight &w) { return weight.getValue() == w; },
            [&weight](const OvFontWeight &w) {
                TaskUtils::fireAndForget(weight.setValue(w), QStringLiteral("font weight"));
            });
        weights->setObjectName(weight.key());
        // The block does not watch the weight. This ties only the tabs to it, so choosing a weight
        // leaves the other rows as they are.
        weights->dependOn(weight.observable());

        auto *familyRow = new OvItem(QStringLiteral("字体"),
            {.child = new OvItemArrow({.text = stored.isEmpty() ? QStringLiteral("默认字体") : family}),
                .onTap = [] { showFamilySheet(); }});
        familyRow->setObjectName(QStringLiteral("family"));

        auto *column = new QWidget;
        auto *layout = new QVBoxLayout(column);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(colourRow);
        layout->addWidget(new OvItem(QStringLiteral("样式"), {.child = styles}));
        layout->addWidget(new OvItem(QStringLiteral("粗细　　　"), {.child = weights}));
        layout->addWidget(familyRow);
        return column;
    });

    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The slider's row is added outside the rebuilt block; inside it, a change of colour or style
    // would replace the slider too.
    layout->addWidget(new OvItem(QStringLiteral("大小"), {.child = slider}));
    layout->addWidget(rest);
    // Keeps the rows at the top when the sheet is higher than they need.
    layout->addStretch(1);
    return column;
}

/*
 * Shows the background effects as a grid of pictures and stores the one that is tapped. The list
 * is made once in the constructor, from the font colour at that time, and onBuild() turns it into
 * cells. A tap goes to choose(), which either refuses with a message or stores the effect's font
 * colour and name. Each cell's frame watches the stored name on its own, so the mark moves without
 * the grid being rebuilt.
 */
#include "pages/editor_setting_page/editor_bg_effects_dialog.h"

#include <QVBoxLayout>

#include "core/setting/setting_utils.h"
#include "core/ui/ui_bridge.h"
#include "core/utils/editor_theme_utils.h"
#include "core/utils/task_utils.h"
#include "pages/editor_setting_page/editor_bg_inner_dialog.h"
#include "pages/editor_setting_page/editor_setting_controls.h"
#include "pages/editor_setting_page/editor_sheet_title.h"
#include "widgets/ov_container/ov_container.h"
#include "widgets/ov_flex/ov_flex.h"
#include "widgets/ov_image/ov_image.h"
#include "widgets/ov_text/ov_text.h"
#include "widgets/ov_view/ov_obx.h"

namespace {

const QColor frameBlue = QColor::fromRgba(0xFF2F7CF6);
constexpr int nameHeight = 22;

} // namespace

EditorBgEffectsDialog::EditorBgEffectsDialog(QWidget *parent)
    : OvStatelessView(parent)
    , m_effects(EditorBgEffects::effects(EditorThemeUtils::getEditorFontColor()))
{
    setObjectName(QStringLiteral("editorBgEffectsDialog"));
    setFixedHeight(EditorSheetTitle::sheetHeight);
}

void EditorBgEffectsDialog::show()
{
    EditorSettingControls::showSheet(new EditorBgEffectsDialog);
}

void EditorBgEffectsDialog::choose(const EffectsBean &effect)
{
    // Over a plain colour, any effect but the original one is refused before anything is stored.
    // The original stays available, so an effect can still be taken off after the background has
    // become a colour.
    if (effect.name != QString::fromUtf8(EditorBgEffects::original)
        && EditorBgValue::colorOf(EditorThemeUtils::getEditorBg())) {
        UiBridge::toastLong(QString::fromUtf8(onlyPictures));
        return;
    }
    // An effect brings its own font colour, so the two settings are written together; neither
    // write is waited for.
    TaskUtils::fireAndForget(EditorThemeUtils::setEditorFontColor(effect.fontColor), QStringLiteral("effect colour"));
    TaskUtils::fireAndForget(SettingUtils::editorBgEffects().setValue(effect.name), QStringLiteral("effect"));
}

QWidget *EditorBgEffectsDialog::buildItem(const EffectsBean &effect)
{
    // The frame follows the stored effect while the sheet is open.
    auto *framed = new OvObx([icon = effect.icon, name = effect.name](OvObx &obx) -> QWidget * {
        const bool chosen = obx.watch(SettingUtils::editorBgEffects().observable()) == name;
        auto *picture = new OvImage(icon);
        picture->setFit(OvImage::Fit::Cover);
        // The border is 2.5 wide in both cases and merely transparent when not chosen, so marking
        // a cell does not shift its picture.
        auto *box = new OvContainer({.child = picture,
            .width = cellSize,
            .height = cellSize,
            .padding = QMargins(4, 4, 4, 4),
            .borderRadius = 8,
            .borderColor = chosen ? frameBlue : QColor(Qt::transparent),
            .borderWidth = 2.5});
        box->setObjectName(chosen ? QStringLiteral("chosen") : QStringLiteral("frame"));
        return box;
    });
    // Fixed on the observer itself, so the cell keeps its size whenever the box inside is
    // replaced.
    framed->setFixedSize(cellSize, cellSize);
    auto *name = new OvText(effect.name, {.fontSize = 13, .color = colors().text33, .maxLines = 1});
    auto *cell = new OvContainer(
        {.child = new OvFlex({framed, name},
             {.direction = OvFlexDirection::Column, .mainAxis = OvMainAxis::Start, .crossAxis = OvCrossAxis::Center}),
            .width = cellSize + 16,
            .height = cellSize + nameHeight,
            .onTap = [effect] { choose(effect); }});
    cell->setObjectName(effect.name);
    return cell;
}

QWidget *EditorBgEffectsDialog::onBuild()
{
    QList<QWidget *> cells;
    for (const EffectsBean &effect : std::as_const(m_effects))
        cells.append(buildItem(effect));
    // The size given here has to equal the one buildItem() gives its cells: cellSize + 16 wide,
    // and cellSize + 22 high to leave room for the name.
    auto *wrap = new EditorWrap(cells, QSize(cellSize + 16, cellSize + nameHeight), gap);
    auto *inner = new QWidget;
    auto *layout = new QVBoxLayout(inner);
    layout->setContentsMargins(16, 0, 16, 16);
    layout->addWidget(wrap);
    layout->addStretch(1);
    return EditorSheetTitle::frame(colors(), QStringLiteral("背景特效"), 15, inner, QStringLiteral("仅对图片背景有效"));
}

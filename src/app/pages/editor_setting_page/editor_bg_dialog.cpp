/*
 * Shows the stored editor background as a sheet of rows and leads to the places where it can be
 * changed. onBuild() reads the current value once and derives from it a colour swatch and picture
 * previews, so it watches the settings behind them in order to be built again on a change. The
 * rows open the colour popup, the built-in pictures, the image picker or the effects sheet; those
 * store the choice, and the new value comes back through the watched settings.
 */
#include "pages/editor_setting_page/editor_bg_dialog.h"

#include <QVBoxLayout>

#include "core/setting/setting_utils.h"
#include "core/utils/color_utils.h"
#include "core/utils/editor_theme_utils.h"
#include "core/utils/task_utils.h"
#include "pages/editor_page/editor_bg_effects.h"
#include "pages/editor_setting_page/editor_bg_effects_dialog.h"
#include "pages/editor_setting_page/editor_bg_inner_dialog.h"
#include "pages/editor_setting_page/editor_setting_controls.h"
#include "pages/editor_setting_page/editor_sheet_title.h"
#include "pages/editor_setting_page/editor_theme_page_desktop.h"
#include "widgets/ov_container/ov_container.h"
#include "widgets/ov_flex/ov_flex.h"
#include "widgets/ov_image/ov_image.h"
#include "widgets/ov_item/ov_item.h"
#include "widgets/ov_item/ov_item_arrow.h"

EditorBgDialog::EditorBgDialog(QWidget *parent)
    : OvStatelessView(parent)
{
    setObjectName(QStringLiteral("editorBgDialog"));
    setFixedHeight(EditorSheetTitle::sheetHeight);
}

void EditorBgDialog::show()
{
    EditorSettingControls::showSheet(new EditorBgDialog);
}

void EditorBgDialog::pickBackgroundColor(const QString &value)
{
    EditorThemeDiyDesktop::showBackgroundPicker(this, value, std::nullopt);
}

// The title doubles as the item's object name, so changing the text also changes the name the row
// is found by. The group shrinks to its content, keeping the right-hand widget next to the arrow.
QWidget *EditorBgDialog::buildRow(const QString &title, QWidget *right, std::function<void()> onTap)
{
    auto *arrow = new OvItemArrow();
    auto *group = new OvFlex({right, arrow}, {.mainAxisMax = false});
    auto *item = new OvItem(title, {.child = group, .onTap = std::move(onTap)});
    item->setObjectName(title);
    return item;
}

QWidget *EditorBgDialog::buildPreview(const QString &value)
{
    const EditorBgValue parsed = EditorBgValue::parse(value);
    // For a value that is not a picture, an empty widget of the same size takes the preview's
    // place, so the row's layout stays the same.
    if (!parsed.isPicture()) {
        auto *empty = new QWidget;
        empty->setObjectName(QStringLiteral("preview"));
        empty->setFixedSize(previewSize, previewSize);
        return empty;
    }
    auto *image = new OvImage(value);
    image->setObjectName(QStringLiteral("preview"));
    image->setFit(OvImage::Fit::Cover);
    image->setFixedSize(previewSize, previewSize);
    return image;
}

QWidget *EditorBgDialog::onBuild()
{
    // Portrait and landscape, light and dark have separate settings; all four are watched, because
    // which one getEditorBg() reads is not decided here.
    for (StringSetting *s :
        {&SettingUtils::editorPortraitBg(), &SettingUtils::editorLandscapeBg(), &SettingUtils::editorPortraitBgDark(),
            &SettingUtils::editorLandscapeBgDark(), &SettingUtils::editorBgEffects()})
        watch(s->observable());
    const QString value = EditorThemeUtils::getEditorBg();
    // Empty when the value is not a plain colour; the swatch is then transparent and has no edge,
    // but keeps its size.
    const std::optional<quint32> argb = EditorBgValue::colorOf(value);

    auto *swatch = new OvContainer({.width = previewSize,
        .height = previewSize,
        .color = argb ? ColorUtils::fromArgb(*argb) : QColor(Qt::transparent),
        .borderRadius = 5,
        // A thin edge keeps a swatch near the card's own colour visible.
        .borderColor = argb ? std::optional<QColor>(colors().borderCC) : std::nullopt,
        .borderWidth = 0.5});
    swatch->setObjectName(QStringLiteral("swatch"));
    const QPointer<EditorBgDialog> self(this);
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 16);
    layout->setSpacing(0);
    layout->addWidget(buildRow(QStringLiteral("纯色背景"), swatch, [self] {
        // Reads the value again at the tap rather than using the one captured at build, so the
        // popup starts from what is stored at that moment.
        if (self)
            self->pickBackgroundColor(EditorThemeUtils::getEditorBg());
    }));
    // This row and the next build their previews from the same value, so a stored picture shows in
    // both, wherever it was chosen.
    layout->addWidget(
        buildRow(QStringLiteral("内置图片"), buildPreview(value), [] { EditorBgInnerDialog::showSheet(); }));
    layout->addWidget(buildRow(QStringLiteral("图库选择"), buildPreview(value), [self] {
        // An invalid QSize is passed on if the sheet is already gone.
        const QSize size = self && self->window() ? self->window()->size() : QSize();
        TaskUtils::fireAndForget(EditorThemeUtils::pickEditorImageBg(size), QStringLiteral("picked background"));
    }));
    auto *effects = new OvItem(QStringLiteral("背景特效"),
        {.child = new OvItemArrow({.text = SettingUtils::editorBgEffects().getValue(), .isBold = true}),
            .onTap = [] { EditorBgEffectsDialog::show(); }});
    effects->setObjectName(QStringLiteral("背景特效"));
    layout->addWidget(effects);
    layout->addStretch(1);
    return EditorSheetTitle::frame(colors(), QStringLiteral("背景设置"), 16, column);
}

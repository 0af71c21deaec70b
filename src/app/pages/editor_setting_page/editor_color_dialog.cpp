/*
 * Wraps the kit's colour picker as a popup and passes each colour it reports to the callback given
 * at construction. show() works out the place from the window's width and hands the dialog to
 * PopupUtils; onBuild() creates the picker and connects it.
 */
#include "pages/editor_setting_page/editor_color_dialog.h"

#include "widgets/ov_color_picker/ov_color_picker.h"
#include "widgets/ov_navigator/ov_navigator.h"
#include "widgets/ov_popup/popup_utils.h"

EditorColorDialog::EditorColorDialog(std::optional<QColor> defaultColor, std::function<void(QColor)> onPicked,
    std::optional<QList<QColor>> presetColors, QWidget *parent)
    : OvStatelessView(parent)
    , m_defaultColor(defaultColor.value_or(QColor::fromRgba(fallbackColor)))
    , m_onPicked(std::move(onPicked))
    , m_presetColors(std::move(presetColors))
{
    // The kit's picker is wider than the 300 px box: the box grows to hold it rather than cut off "应用".
    setFixedSize(qMax(boxWidth, OvColorPicker::pickerWidth), boxHeight);
}

QPoint EditorColorDialog::placement(int windowWidth, std::optional<QPoint> position)
{
    // Only the y of the position counts: a click at (500, 100) in a window 1200 wide gives (860,
    // 116).
    return QPoint(windowWidth - 340, position.value_or(QPoint()).y() + 16);
}

bool EditorColorDialog::show(const QWidget *context, std::optional<QPoint> position)
{
    const OvNavigator *nav = OvNavigator::of(context);
    // The navigator's width goes first; the context's window is the fallback.
    const int width = nav ? nav->width() : (context ? context->window()->width() : 0);
    return PopupUtils::show(context, placement(width, position), this) != nullptr;
}

QWidget *EditorColorDialog::onBuild()
{
    auto *picker = new OvColorPicker(m_defaultColor, m_presetColors);
    m_picker = picker;
    connect(picker, &OvColorPicker::colorPicked, this, [this](const QColor &color) {
        // Calling an empty std::function throws, so a dialog made without a callback just ignores
        // the colours.
        if (m_onPicked)
            m_onPicked(color);
    });
    return picker;
}

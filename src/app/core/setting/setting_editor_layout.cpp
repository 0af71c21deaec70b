/*
 * Holds the settings for the editing screen's geometry and turns stored numbers into pixels,
 * factors and alignments. Each setting made here is built once through made(), which also
 * registers its reload with SettingUtils. The calculations read the current setting at each call
 * and cache nothing, so a change shows in the next result. Spacing and title alignment come from
 * settings that SettingUtils owns.
 */
#include "core/setting/setting_editor_layout.h"

#include "core/setting/setting_utils.h"

namespace {

// Called only to initialise a static reference, so it runs once per setting; the object is never
// deleted, which keeps the captured pointer valid.
template <typename S, typename... Args> S &made(Args &&...args)
{
    auto *setting = new S(std::forward<Args>(args)...);
    SettingUtils::addReload([setting] { setting->reload(); });
    return *setting;
}

} // namespace

DoubleSetting &SettingEditorBar::leftAreaWidth()
{
    static DoubleSetting &s = made<DoubleSetting>(
        QStringLiteral("SettingEditorBar_leftAreaWidth"), defAreaWidth, minAreaWidth, maxAreaWidth);
    return s;
}

DoubleSetting &SettingEditorBar::rightAreaWidth()
{
    static DoubleSetting &s = made<DoubleSetting>(
        QStringLiteral("SettingEditorBar_rightAreaWidth"), defAreaWidth, minAreaWidth, maxAreaWidth);
    return s;
}

double SettingEditorBar::draggedLeftWidth(double startWidth, double dx)
{
    // The left area grows as its edge moves right: 210 with dx 30 gives 240, while dx -30 would
    // give 180 and is held at 200.
    return qBound(minAreaWidth, startWidth + dx, maxAreaWidth);
}

double SettingEditorBar::draggedRightWidth(double startWidth, double dx)
{
    // The inner edge is this area's left side, so the sign is reversed: 240 with dx 30 gives 210.
    return qBound(minAreaWidth, startWidth - dx, maxAreaWidth);
}

IntSetting &SettingEditorLayoutHorizontalPadding::setting()
{
    static IntSetting &s = made<IntSetting>(QStringLiteral("editorLayoutHorizontalPadding"), 4, 0, 50);
    return s;
}

double SettingEditorLayoutHorizontalPadding::getRightValue(double windowWidth)
{
    // With the default 4 and a window 1000 wide this is 0.04 * 1000 * 0.5 = 20, which makes the
    // left margin 24.
    return getValue() / 100.0 * windowWidth * 0.5;
}

double SettingEditorLayoutHorizontalPadding::getLeftValue(double windowWidth)
{
    return 1.2 * getRightValue(windowWidth);
}

QPair<double, double> SettingEditorLayoutHorizontalPadding::getMargins(double windowWidth, double areaWidth)
{
    const double left = qMax(0.0, getLeftValue(windowWidth));
    const double right = qMax(0.0, getRightValue(windowWidth));
    // What remains for both margins once the text has its minimum; an area narrower than 160 goes
    // wholly to the text and leaves 0.
    const double room = areaWidth - qMin(minTextWidth, qMax(0.0, areaWidth));
    if (left + right <= room)
        return {left, right};
    // Setting 50 in a window 2000 wide asks for 600 and 500. An area of 700 leaves room for 540,
    // so the share is 540 / 1100 and the margins become about 294.5 and 245.5. The test for a
    // positive sum avoids dividing by zero.
    const double share = (left + right) > 0 ? qMax(0.0, room) / (left + right) : 0;
    return {left * share, right * share};
}

Setting<EditorTitleBarType> &SettingEditorTitleBarType::setting()
{
    static Setting<EditorTitleBarType> &s = made<Setting<EditorTitleBarType>>(
        EditorTitleBarType::LabelAndIcon, QStringLiteral("SettingEditorTitleBarType"));
    return s;
}

DoubleSetting &SettingEditorLayoutBottomSafeDistance::setting()
{
    static DoubleSetting &s
        = made<DoubleSetting>(QStringLiteral("settingEditorLayoutBottomSafeDistance"), defValue, 0.0, 0.8);
    return s;
}

double SettingEditorLayoutBottomSafeDistance::getRealValue(double windowHeight)
{
    // Fixed heights above the text: 40 and 26, then the title bar, 52 with its labels and 40 without.
    const double titleBar = SettingEditorTitleBarType::getValue() == EditorTitleBarType::LabelAndIcon ? 52 : 40;
    // With the default 0.25, a window 918 high and a labelled title bar: 0.25 * (918 - 118) = 200.
    return getValue() * (windowHeight - 40 - 26 - titleBar);
}

double SettingEditorLayout::letterSpacing()
{
    // The default 8 gives 8 / 5 - 1 = 0.6 pixels.
    return letterSpacingOf(SettingUtils::editorLayoutFontSpacing().getValue());
}

double SettingEditorLayout::lineHeightFactor()
{
    // The default 18 gives 18 / 25 + 1 = 1.72.
    return lineHeightFactorOf(SettingUtils::editorLayoutRowSpacing().getValue());
}

std::optional<Qt::Alignment> SettingEditorLayout::titleAlignment()
{
    return titleAlignmentOf(SettingUtils::editorLayoutTitleAlign().getValue());
}

std::optional<Qt::Alignment> SettingEditorLayout::titleAlignmentOf(LayoutTitleAlign align)
{
    switch (align) {
    case LayoutTitleAlign::Left:
        return Qt::AlignLeft;
    case LayoutTitleAlign::Center:
        return Qt::AlignHCenter;
    case LayoutTitleAlign::Right:
        return Qt::AlignRight;
    case LayoutTitleAlign::Hide:
        break;
    }
    return std::nullopt;
}

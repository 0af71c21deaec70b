#pragma once

#include <QPair>

#include <qcoro/qcorotask.h>

#include <optional>

#include "core/enums/editor_title_bar_type.h"
#include "core/enums/layout_title_align.h"
#include "core/setting/setting.h"
#include "core/setting/value_setting.h"

// Widths of the desktop editing screen's side areas (the catalogue on the left, the panels on the right).
class SettingEditorBar final
{
public:
    static constexpr double defAreaWidth = 210;
    static constexpr double minAreaWidth = 200;
    static constexpr double maxAreaWidth = 500;

    static DoubleSetting &leftAreaWidth();
    static DoubleSetting &rightAreaWidth();
    static double getLeftAreaWidth() { return leftAreaWidth().getValue(); }
    static double getRightAreaWidth() { return rightAreaWidth().getValue(); }
    static QCoro::Task<> setLeftAreaWidth(double width) { return leftAreaWidth().setValue(width); }
    static QCoro::Task<> setRightAreaWidth(double width) { return rightAreaWidth().setValue(width); }

    // The width after dragging an area's inner edge by dx pixels (positive to the right), clamped to the range.
    static double draggedLeftWidth(double startWidth, double dx);
    static double draggedRightWidth(double startWidth, double dx);

private:
    SettingEditorBar() = delete;
};

// The side margin of the editor text in percent of half the window width; the left margin is 1.2 times the right.
class SettingEditorLayoutHorizontalPadding final
{
public:
    static IntSetting &setting();
    static qint64 getValue() { return setting().getValue(); }
    static QCoro::Task<> setValue(qint64 percent) { return setting().setValue(percent); }
    static double getRightValue(double windowWidth);
    static double getLeftValue(double windowWidth);
    // The narrowest the text column may become through the margins.
    static constexpr double minTextWidth = 160;
    // The left and right margins for a text area of the given width inside a window of the given width: the two
    // values above, shrunk in proportion where they would leave the text narrower than minTextWidth (a narrow
    // window with both side areas open), and never below zero.
    static QPair<double, double> getMargins(double windowWidth, double areaWidth);

private:
    SettingEditorLayoutHorizontalPadding() = delete;
};

// The style of the desktop editing screen's title bar.
class SettingEditorTitleBarType final
{
public:
    static Setting<EditorTitleBarType> &setting();
    static EditorTitleBarType getValue() { return setting().getValue(); }
    static QCoro::Task<> setValue(EditorTitleBarType type) { return setting().setValue(type); }

private:
    SettingEditorTitleBarType() = delete;
};

// The blank space kept under the line being typed, as a fraction of the text area's height.
class SettingEditorLayoutBottomSafeDistance final
{
public:
    static constexpr double defValue = 0.25;

    static DoubleSetting &setting();
    static double getValue() { return setting().getValue(); }
    static QCoro::Task<> setValue(double fraction) { return setting().setValue(fraction); }
    // In pixels, for a window of the given height under the current title-bar style.
    static double getRealValue(double windowHeight);

private:
    SettingEditorLayoutBottomSafeDistance() = delete;
};

// What the layout settings mean for the editor's text. The "of" forms take the stored values.
class SettingEditorLayout final
{
public:
    // Letter spacing of the title and the body in logical pixels: editorLayoutFontSpacing / 5 - 1.
    static double letterSpacing();
    static double letterSpacingOf(qint64 fontSpacing) { return fontSpacing / 5.0 - 1; }
    // Line height of the body as a factor of the font size: editorLayoutRowSpacing / 25 + 1.
    static double lineHeightFactor();
    static double lineHeightFactorOf(qint64 rowSpacing) { return rowSpacing / 25.0 + 1; }
    // The title's horizontal alignment; none while the title is hidden.
    static std::optional<Qt::Alignment> titleAlignment();
    static std::optional<Qt::Alignment> titleAlignmentOf(LayoutTitleAlign align);

private:
    SettingEditorLayout() = delete;
};

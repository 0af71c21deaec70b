#pragma once

#include <functional>

#include "core/setting/value_setting.h"

class OvContainer;
class OvItemSlider;
class OvItemTabs;
class OvObx;
class OvSwitch;
class QScrollArea;

// Controls the editor's panels and sheets share. Each stores into its setting at once and follows it in place.
class EditorSettingControls final
{
public:
    // A slider over whole numbers (0 to 50 in steps of 1 unless given) with a reset value; a change stores the
    // value cut to a whole number.
    static OvItemSlider *wholeSlider(
        IntSetting &setting, int reset, int minimum = 0, int maximum = 50, int divisions = 50);
    // The four title alignments, "居左" to "隐藏".
    static OvItemTabs *titleAlignTabs();
    // The blank space under the text, 0 to 80 %, reset 25 %; afterStored runs once each change is stored.
    static OvItemSlider *bottomSpaceSlider(std::function<void()> afterStored = {});
    // A switch showing the setting, read through the builder so the block rebuilds when it changes.
    static OvSwitch *settingSwitch(OvObx &obx, BoolSetting &setting);
    // A toggle cell of the font styles: the icon "assets/icons/ic_editor_font_<name>.png" in a box with a thin
    // light-grey border, filled light grey while on.
    static OvContainer *toggleCell(
        const QString &name, bool on, int width, QColor iconColor, std::function<void()> tap);

    // A sheet of the editor's panels: a transparent barrier and no enter or exit animation; returns at once and
    // the sheet takes the view.
    static void showSheet(QWidget *view);
    // The frame of a panel or sheet: the title row over the body in a vertical scroll view with no background of
    // its own. scroll, when given, receives the scroll view.
    static QWidget *titledScroll(QWidget *titleRow, QWidget *body, QScrollArea **scroll = nullptr);
    // A vertical scroll view over the body, neither of them with a background of its own, so the page or panel
    // behind shows through in the colours of the mode shown.
    static QScrollArea *transparentScroll(QWidget *body);

private:
    EditorSettingControls() = delete;
};

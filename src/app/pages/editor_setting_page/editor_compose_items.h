#pragma once

#include <QString>

#include "core/setting/value_setting.h"

class OvItem;
class OvObx;

// The rows of the editor's typesetting and input settings, shared by the desktop more panel and the phone
// settings page. Each row reads its setting through the builder, so the block around it rebuilds when it changes,
// and every change is stored at once.
class EditorComposeItems final
{
public:
    // "段首缩进" and "段间空行": the label of the stored value (empty for a value outside the list) with an arrow;
    // a tap opens the choice list of the same title.
    static OvItem *paragraphIndentItem(OvObx &obx, bool isLarge);
    static OvItem *paragraphLineItem(OvObx &obx, bool isLarge);
    // A row with a switch showing and setting the setting.
    static OvItem *switchItem(OvObx &obx, const QString &title, BoolSetting &setting, bool isLarge);

    // The choice lists: one row per value with its label and a check mark ticked at the stored value, following
    // the setting while the sheet is open. A row stores its value and closes the sheet; closing it otherwise
    // changes nothing. Returns at once.
    static void showParagraphIndentList();
    static void showParagraphLineList();

private:
    EditorComposeItems() = delete;
};

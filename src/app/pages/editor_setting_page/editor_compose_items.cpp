/*
 * Makes the typesetting rows and the choice lists behind two of them. The paragraph rows share
 * choiceItem() and their lists share showChoiceList(); only the title, setting, values and label
 * function differ. Row and list never talk to each other directly: the list stores into the
 * setting, and the row, which watches the same setting, is rebuilt with the new label.
 */
#include "pages/editor_setting_page/editor_compose_items.h"

#include <functional>

#include "core/enums/paragraph_options.h"
#include "core/setting/setting_utils.h"
#include "core/utils/task_utils.h"
#include "pages/editor_setting_page/editor_setting_controls.h"
#include "widgets/ov_dialog/ov_list_dialog.h"
#include "widgets/ov_item/ov_item.h"
#include "widgets/ov_item/ov_item_arrow.h"
#include "widgets/ov_item/ov_item_check_box.h"
#include "widgets/ov_switch/ov_switch.h"
#include "widgets/ov_view/ov_obx.h"

namespace {

using LabelOf = QString (*)(const QString &);

const QString indentTitle = QStringLiteral("段首缩进");
const QString lineTitle = QStringLiteral("段间空行");

// The setting is captured by reference in handlers that run after this function has returned, so
// it must outlive the sheet.
void showChoiceList(const QString &title, StringSetting &setting, const QStringList &values, LabelOf labelOf)
{
    auto *sheet = new OvListDialog<QString>(
        title, values, [&setting, labelOf](OvListDialog<QString> *dialog, const QString &value) -> QWidget * {
            // Each row has its own block and compares the setting with its own value, so after a
            // change the old row loses its tick and the new one gains it without the list being
            // made again.
            return new OvObx([&setting, labelOf, dialog, value](OvObx &obx) -> QWidget * {
                const bool checked = obx.watch(setting.observable()) == value;
                auto *item = new OvItem(labelOf(value),
                    {.child = new OvItemCheckBox(checked), .isLarge = true, .onTap = [&setting, dialog, value] {
                         // The sheet closes without waiting for the store to finish.
                         TaskUtils::fireAndForget(setting.setValue(value), QStringLiteral("paragraph setting"));
                         dialog->close();
                     }});
                item->setObjectName(setting.key() + QLatin1Char('_') + value);
                // Puts the ticked state on the row itself, where it can be read without looking
                // into the check box.
                item->setProperty("checked", checked);
                return item;
            });
        });
    sheet->setObjectName(setting.key() + QStringLiteral("List"));
    TaskUtils::fireAndForget(sheet->show(), QStringLiteral("paragraph choice list"));
}

OvItem *choiceItem(
    OvObx &obx, const QString &title, StringSetting &setting, LabelOf labelOf, bool isLarge, void (*open)())
{
    // The value is read through watch() on the caller's block; a plain getValue() would leave the
    // old label standing after a choice.
    auto *item = new OvItem(title,
        {.child = new OvItemArrow({.text = labelOf(obx.watch(setting.observable()))}),
            .isLarge = isLarge,
            .onTap = open});
    item->setObjectName(setting.key());
    return item;
}

} // namespace

OvItem *EditorComposeItems::paragraphIndentItem(OvObx &obx, bool isLarge)
{
    return choiceItem(obx, indentTitle, SettingUtils::paragraphIndent(), &ParagraphIndent::label, isLarge,
        &EditorComposeItems::showParagraphIndentList);
}

OvItem *EditorComposeItems::paragraphLineItem(OvObx &obx, bool isLarge)
{
    return choiceItem(obx, lineTitle, SettingUtils::paragraphLine(), &ParagraphLine::label, isLarge,
        &EditorComposeItems::showParagraphLineList);
}

OvItem *EditorComposeItems::switchItem(OvObx &obx, const QString &title, BoolSetting &setting, bool isLarge)
{
    auto *item = new OvItem(title, {.child = EditorSettingControls::settingSwitch(obx, setting), .isLarge = isLarge});
    // The suffix keeps the row's name apart from the bare key, which choiceItem() uses for its
    // rows.
    item->setObjectName(setting.key() + QStringLiteral("Item"));
    return item;
}

void EditorComposeItems::showParagraphIndentList()
{
    showChoiceList(indentTitle, SettingUtils::paragraphIndent(), ParagraphIndent::getList(), &ParagraphIndent::label);
}

void EditorComposeItems::showParagraphLineList()
{
    showChoiceList(lineTitle, SettingUtils::paragraphLine(), ParagraphLine::getList(), &ParagraphLine::label);
}

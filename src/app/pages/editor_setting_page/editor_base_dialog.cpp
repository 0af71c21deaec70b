/*
 * Puts a title row with a close button over a scrolling body supplied by the subclass, and opens
 * or closes the result. onBuild() calls getTitle() and buildWidgets(), so a subclass must be ready
 * for both by the time the view is built. closePanel() stores the hidden state in either form,
 * then closes the sheet if show() opened one.
 */
#include "pages/editor_setting_page/editor_base_dialog.h"

#include <QScrollArea>

#include "core/setting/setting_utils.h"
#include "core/utils/task_utils.h"
#include "pages/editor_setting_page/editor_setting_controls.h"
#include "pages/editor_setting_page/editor_setting_view_desktop.h"
#include "widgets/ov_container/ov_container.h"
#include "widgets/ov_dialog/dialog_utils.h"
#include "widgets/ov_flex/ov_flex.h"
#include "widgets/ov_text/ov_text.h"

EditorBaseDialog::EditorBaseDialog(QWidget *parent)
    : OvStatelessView(parent)
{ }

void EditorBaseDialog::show()
{
    // Set before the sheet opens, since closePanel() relies on it to tell a sheet from a docked
    // panel.
    m_inSheet = true;
    EditorSettingControls::showSheet(this);
}

void EditorBaseDialog::closePanel()
{
    TaskUtils::fireAndForget(
        SettingUtils::editorRightAreaType().setValue(EditorRightAreaType::Hide), QStringLiteral("close panel"));
    if (m_inSheet)
        DialogUtils::close(this);
}

QWidget *EditorBaseDialog::onBuild()
{
    const OvBaseTheme theme = colors();
    auto *title
        = new OvText(getTitle(), {.fontSize = titleFontSize, .color = theme.text33, .fontWeight = 700, .maxLines = 1});
    // The title takes the spare width, which keeps the close button at the right end of the row.
    OvFlex::setFlex(title, 1);
    auto *close = EditorSettingCloseButton::make(titleHeight, theme.text99, [this] { closePanel(); });
    m_close = close;
    auto *titleRow = new OvFlex({title, close}, {.padding = QMargins(titleInset, 0, 0, 0)});
    titleRow->setFixedHeight(titleHeight);

    QScrollArea *scroll = nullptr;
    QWidget *frame = EditorSettingControls::titledScroll(titleRow, buildWidgets(), &scroll);
    m_scroll = scroll;
    return frame;
}

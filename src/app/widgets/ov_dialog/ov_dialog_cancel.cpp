/*
 * Builds a fixed-height row around one 取消 button; each build copies the callback into the new
 * button, so the row still holds its own for another build.
 */
#include "widgets/ov_dialog/ov_dialog_cancel.h"

#include "widgets/ov_dialog/ov_dialog_button.h"
#include "widgets/ov_theme/ov_font_utils.h"

OvDialogCancel::OvDialogCancel(std::function<void()> onTap, QWidget *parent)
    : OvStatelessView(parent)
    , m_onTap(std::move(onTap))
{
    setFixedHeight(rowHeight);
}

QWidget *OvDialogCancel::onBuild()
{
    const OvBaseTheme c = colors();
    auto *button = new OvDialogButton(
        QStringLiteral("取消"), OvFontUtils::px(14, 700), c.text33, c.hoverF4, OvDialogPaint::Corners::all(5), m_onTap);
    button->setObjectName(QStringLiteral("ovDialogCancel"));
    return button;
}

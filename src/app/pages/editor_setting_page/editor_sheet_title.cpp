/*
 * Assembles a sheet's title row and sets it over the content. The close button has to exist before
 * the row that contains it, so its handler reaches the row through a shared guarded pointer that
 * is filled in afterwards.
 */
#include "pages/editor_setting_page/editor_sheet_title.h"

#include <memory>

#include <QPointer>

#include "pages/editor_setting_page/editor_setting_controls.h"
#include "pages/editor_setting_page/editor_setting_view_desktop.h"
#include "widgets/ov_container/ov_container.h"
#include "widgets/ov_dialog/dialog_utils.h"
#include "widgets/ov_flex/ov_flex.h"
#include "widgets/ov_text/ov_text.h"

QWidget *EditorSheetTitle::frame(
    const OvBaseTheme &theme, const QString &title, qreal titleSize, QWidget *content, const QString &subtitle)
{
    QList<QWidget *> texts{
        new OvText(title, {.fontSize = titleSize, .color = theme.text33, .fontWeight = 700, .maxLines = 1})};
    if (!subtitle.isEmpty())
        texts.append(new OvText(subtitle, {.fontSize = 12, .color = theme.text99, .maxLines = 1}));
    auto *heading = new OvFlex(
        texts, {.direction = OvFlexDirection::Column, .mainAxis = OvMainAxis::Center, .crossAxis = OvCrossAxis::Start});
    OvFlex::setFlex(heading, 1);
    // The button closes the sheet it sits in, known once the row exists.
    auto row = std::make_shared<QPointer<QWidget>>();
    // The lambda holds its own reference to the shared pointer, which therefore outlives this
    // call; if the row is destroyed, the pointer turns null and a tap does nothing.
    auto *close = EditorSettingCloseButton::make(44, theme.text99, [row] {
        if (*row)
            DialogUtils::close(*row);
    });
    close->setObjectName(QStringLiteral("close"));
    auto *titleRow = new OvFlex({heading, close}, {.padding = QMargins(16, 0, 4, 0)});
    *row = titleRow;
    // 50 high with the title alone, 60 with a subtitle.
    titleRow->setFixedHeight(subtitle.isEmpty() ? rowHeight : rowHeight + 10);
    return EditorSettingControls::titledScroll(titleRow, content);
}

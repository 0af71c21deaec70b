/*
 * Builds the phone sheet from the list of built-in themes: each theme becomes a tappable cell, the
 * cells fill a grid row by row, and the shared sheet frame adds the title and the scrolling. A tap
 * goes straight to EditorThemeUtils, so the sheet keeps no selection of its own.
 */
#include "pages/editor_setting_page/editor_theme_dialog.h"

#include <QGridLayout>
#include <QVBoxLayout>

#include "core/utils/task_utils.h"
#include "pages/editor_setting_page/editor_setting_controls.h"
#include "pages/editor_setting_page/editor_sheet_title.h"
#include "pages/editor_setting_page/editor_theme_circle.h"
#include "widgets/ov_container/ov_container.h"

EditorThemeDialog::EditorThemeDialog(QWidget *parent)
    : OvStatelessView(parent)
{
    setObjectName(QStringLiteral("editorThemeDialog"));
    setFixedHeight(EditorSheetTitle::sheetHeight);
}

void EditorThemeDialog::show()
{
    EditorSettingControls::showSheet(new EditorThemeDialog);
}

QWidget *EditorThemeDialog::buildItem(const EditorTheme &theme)
{
    auto *circle = new EditorThemeCircle(theme.getThumb(),
        {.size = QSize(56, 55),
            .outline = QColor::fromRgba(0xFFE8E8E8),
            .opacity = colors().imageOpacity,
            .label = theme.name,
            .labelColor = QColor::fromRgba(theme.fontColor),
            .labelSize = 12});
    // The whole cell reacts, not just the circle. The theme is captured by value because the
    // handler runs long after the reference passed in has ended.
    auto *cell
        = new OvContainer({.child = circle, .height = cellHeight, .alignment = Qt::AlignCenter, .onTap = [theme] {
                               TaskUtils::fireAndForget(EditorThemeUtils::setTheme(theme), QStringLiteral("theme"));
                           }});
    cell->setObjectName(theme.name);
    return cell;
}

QWidget *EditorThemeDialog::buildList(const QList<EditorTheme> &themes)
{
    auto *grid = new QWidget;
    auto *layout = new QGridLayout(grid);
    layout->setContentsMargins(16, 0, 16, 16);
    layout->setHorizontalSpacing(columnGap);
    layout->setVerticalSpacing(0);
    // With five to a row, theme 7 lands in row 1, column 2.
    for (int i = 0; i < themes.size(); ++i)
        layout->addWidget(buildItem(themes.at(i)), i / perRow, i % perRow);
    // Equal stretch on all five columns keeps them equally wide, even where there are fewer themes
    // than columns.
    for (int c = 0; c < perRow; ++c)
        layout->setColumnStretch(c, 1);
    // Rounding up gives the first row below the cells, which takes the spare height: 12 themes
    // fill rows 0 to 2, and row 3 stretches.
    layout->setRowStretch(int((themes.size() + perRow - 1) / perRow), 1);
    return grid;
}

QWidget *EditorThemeDialog::onBuild()
{
    return EditorSheetTitle::frame(
        colors(), QStringLiteral("编辑器主题"), 16, buildList(EditorThemeUtils::editorThemes()));
}

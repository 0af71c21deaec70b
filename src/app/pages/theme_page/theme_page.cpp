/*
 * Lays out the light presets as a grid of tappable cells inside the shared setting page. The grid
 * is filled in the order of OvThemeUtils::themes(), and a tap passes the preset's name to
 * OvThemeUtils, which does the switching; the page keeps no selection.
 */
#include "pages/theme_page/theme_page.h"

#include <QGridLayout>
#include <QVBoxLayout>

#include "core/utils/task_utils.h"
#include "pages/theme_page/setting_page_frame.h"
#include "widgets/ov_container/ov_container.h"
#include "widgets/ov_text/ov_text.h"
#include "widgets/ov_theme/ov_theme_utils.h"

ThemePage::ThemePage(QWidget *parent)
    : OvStatelessView(parent)
{
    setObjectName(QStringLiteral("themePage"));
}

OvRoute *ThemePage::start()
{
    return SettingPageFrame::start(new ThemePage);
}

QWidget *ThemePage::onBuild()
{
    colors();
    auto *grid = new QWidget;
    auto *cells = new QGridLayout(grid);
    cells->setContentsMargins(12, 15, 12, 30);
    cells->setHorizontalSpacing(12);
    cells->setVerticalSpacing(0);
    const QList<OvLightTheme> &presets = OvThemeUtils::themes();
    // Fills row by row: with four columns, preset 5 lands in row 1, column 1.
    for (int i = 0; i < presets.size(); ++i)
        cells->addWidget(buildItem(presets.at(i)), i / columns, i % columns);
    // Equal stretch keeps the columns equally wide, even when there are fewer presets than
    // columns.
    for (int column = 0; column < columns; ++column)
        cells->setColumnStretch(column, 1);
    // The division rounds up to the number of used rows, which is also the index of the first
    // empty row. Nine presets use rows 0 to 2, and (9 + 3) / 4 = 3 makes row 3 take the spare
    // height, so the cells stay at the top.
    cells->setRowStretch(int(presets.size() + columns - 1) / columns, 1);
    return SettingPageFrame::page(QStringLiteral("主题色"), grid);
}

QWidget *ThemePage::buildItem(const OvLightTheme &preset)
{
    const OvBaseTheme c = colors();
    auto *cell = new QWidget;
    auto *layout = new QVBoxLayout(cell);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(5);
    // The preset's bar colour as wide as the cell, corners rounded by 3 px.
    OvContainerOptions swatch;
    swatch.color = preset.titleBarBg;
    swatch.height = swatchHeight;
    swatch.borderRadius = 3;
    auto *swatchBox = new OvContainer(swatch);
    // Swatch and name let the mouse through, so a press on either reaches the outer container that
    // holds onTap.
    swatchBox->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(swatchBox);
    OvTextOptions text;
    text.fontSize = 13;
    text.color = c.text33;
    text.maxLines = 1;
    text.textAlign = Qt::AlignHCenter;
    auto *name = new OvText(preset.name, text);
    name->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(name);
    layout->addStretch(1);
    OvContainerOptions options;
    options.child = cell;
    options.height = cellHeight;
    // The tap handler outlives this call, so it keeps its own copy of the name instead of the
    // reference to the preset.
    const QString presetName = preset.name;
    options.onTap = [presetName] {
        TaskUtils::fireAndForget(OvThemeUtils::setLightTheme(presetName), QStringLiteral("choose theme preset"));
    };
    auto *box = new OvContainer(options);
    box->setObjectName(QStringLiteral("themePreset_") + preset.name);
    return box;
}

/*
 * Lays out a sheet's buttons as a centred grid and wires each press to close the sheet first and
 * run the button's action second.
 */
#include "dialogs/bottom_dialog/sheet_grid.h"

#include <QGridLayout>
#include <QPointer>

#include "widgets/ov_dialog/ov_bottom_dialog.h"
#include "widgets/ov_dialog/ov_dialog_item_circle.h"

namespace SheetGrid {

namespace {

// Minimum column width: four cells, three gaps of 16 and two margins of 20 make the grid at least
// 472 wide.
constexpr int cellWidth = 96;

} // namespace

QWidget *build(OvBottomDialog *sheet, const QList<SheetButton> &buttons)
{
    auto *body = new QWidget;
    auto *grid = new QGridLayout(body);
    grid->setContentsMargins(20, 6, 20, 22);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(20);
    QPointer<OvBottomDialog> owner(sheet);
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        const SheetButton &button = buttons.at(i);
        // Copied, as callers pass a temporary list that is gone before the first press.
        const std::function<void()> action = button.action;
        auto *item = new OvDialogItemCircle(button.caption, button.icon, button.isDanger, [owner, action] {
            if (owner)
                owner->close();
            if (action)
                action();
        });
        // Index 5 gives 5 / 4 = 1 and 5 % 4 = 1: second row, second column.
        grid->addWidget(item, int(i / columns), int(i % columns));
    }
    for (int column = 0; column < columns; ++column)
        grid->setColumnMinimumWidth(column, cellWidth);
    // The cells keep their width and stand together in the middle of a wide window.
    grid->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    return body;
}

} // namespace SheetGrid

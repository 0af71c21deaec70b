#include "dialogs/bottom_dialog/sheet_grid.h"

#include <QGridLayout>
#include <QPointer>

#include "widgets/ov_dialog/ov_bottom_dialog.h"
#include "widgets/ov_dialog/ov_dialog_item_circle.h"

namespace SheetGrid {

QWidget *build(OvBottomDialog *sheet, const QList<SheetButton> &buttons)
{
    auto *body = new QWidget;
    auto *grid = new QGridLayout(body);
    grid->setContentsMargins(20, 6, 20, 22);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(20);
    QPointer<OvBottomDialog> owner(sheet);
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        const SheetButton &button = buttons.at(i);
        const std::function<void()> action = button.action;
        auto *item = new OvDialogItemCircle(button.caption, button.icon, button.isDanger, [owner, action] {
            if (owner)
                owner->close();
            if (action)
                action();
        });
        grid->addWidget(item, int(i / columns), int(i % columns));
    }
    for (int column = 0; column < columns; ++column)
        grid->setColumnStretch(column, 1);
    return body;
}

} // namespace SheetGrid

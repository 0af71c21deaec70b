#pragma once

#include <functional>

#include <QList>
#include <QString>

class OvBottomDialog;
class QWidget;

// One round button of the shelf's action sheets.
struct SheetButton
{
    QString caption;
    QString icon;
    bool isDanger = false;
    std::function<void()> action;
};

// The buttons of a sheet in rows of four. Each closes the sheet first and then runs its action, so the next
// dialog or page never opens under the sheet.
namespace SheetGrid {

inline constexpr int columns = 4;

QWidget *build(OvBottomDialog *sheet, const QList<SheetButton> &buttons);

} // namespace SheetGrid

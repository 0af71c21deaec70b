#pragma once

#include <QList>
#include <QPoint>

#include "widgets/ov_popup/ov_popup_item.h"

class QWidget;

// The right-click menu of the shelf's free area and of the empty shelf: "新建作品", "书架设置", "导入作品", the
// same three whether the shelf is empty or not.
class ShelfContextMenu final
{
public:
    static void show(const QWidget *context, QPoint globalPosition);
    static QList<OvPopupItem> items();

private:
    ShelfContextMenu() = delete;
};

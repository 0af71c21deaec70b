#pragma once

#include <QList>
#include <QPoint>

#include "core/database/book/book.h"
#include "widgets/ov_popup/ov_popup_item.h"

class QWidget;

// The right-click menu of a book on the shelf: "修改信息", "详情", "导出", "删除".
class BookContextMenu final
{
public:
    static void show(const QWidget *context, QPoint globalPosition, const Book &book);
    static QList<OvPopupItem> items(const Book &book);

private:
    BookContextMenu() = delete;
};

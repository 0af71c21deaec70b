#pragma once

#include <QList>
#include <QPoint>

#include "core/database/group/group.h"
#include "widgets/ov_popup/ov_popup_item.h"

class QWidget;

// The right-click menu of a group on the shelf: "重命名", "详情", "解散分组".
class GroupContextMenu final
{
public:
    static void show(const QWidget *context, QPoint globalPosition, const Group &group);
    static QList<OvPopupItem> items(const Group &group);

private:
    GroupContextMenu() = delete;
};

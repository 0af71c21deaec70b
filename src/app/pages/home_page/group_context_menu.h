#pragma once

#include <QList>
#include <QPoint>

#include <qcoro/qcorotask.h>

#include "core/database/group/group.h"
#include "widgets/ov_popup/ov_popup_item.h"

class QWidget;

// The right-click menu of a group on the shelf: "重命名", "详情", "解散分组".
class GroupContextMenu final
{
public:
    static void show(const QWidget *context, QPoint globalPosition, const Group &group);
    static QList<OvPopupItem> items(const Group &group);

    // The group's details ("详情") in a message dialog; completes when it closed.
    static QCoro::Task<> showDetails(Group group);

private:
    GroupContextMenu() = delete;
};

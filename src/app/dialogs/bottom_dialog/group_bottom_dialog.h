#pragma once

#include <QList>

#include "core/database/group/group.h"
#include "dialogs/bottom_dialog/sheet_grid.h"
#include "widgets/ov_dialog/ov_bottom_dialog.h"

// The action sheet of a group: rename, order the groups, details, dissolve.
class GroupBottomDialog final : public OvBottomDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GroupBottomDialog)

public:
    explicit GroupBottomDialog(Group group, QWidget *parent = nullptr);

    const Group &group() const { return m_group; }
    // The buttons in order, with the actions they run once the sheet has closed.
    static QList<SheetButton> buttons(const Group &group);

protected:
    QWidget *buildBody() override;

private:
    Group m_group;
};

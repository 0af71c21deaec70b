#pragma once

#include <QPoint>

#include "widgets/ov_view/ov_stateless_view.h"

class GroupListLogic;

// One list of a catalogue: its rows, or "暂无内容，右键新建" while it has none.
class GroupList final : public OvStatelessView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GroupList)

public:
    explicit GroupList(GroupListLogic *logic, QWidget *parent = nullptr);

    GroupListLogic *logic() const { return m_logic; }

Q_SIGNALS:
    // A right click that no row took.
    void freeAreaContextMenu(QPoint globalPos);

protected:
    QWidget *onBuild() override;

private:
    GroupListLogic *m_logic = nullptr;
};

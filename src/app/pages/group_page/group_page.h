#pragma once

#include "pages/group_page/group_page_logic.h"

class GridShelf;
class OvText;

// A group's books over the blurred window: the name above a rounded box holding the grid of its books. Books are
// opened, reordered by dragging, and moved out of the group by dropping them outside the box.
class GroupPage final : public GroupPageLogic
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GroupPage)

public:
    static constexpr qreal gridScale = 0.9;
    static constexpr int boxHeight = 500;

    explicit GroupPage(Observable<Group> *group, QWidget *parent = nullptr);

    GridShelf *grid() const { return m_grid; }
    QWidget *box() const { return m_box; }
    QWidget *dropArea() const { return m_dropArea; }
    OvText *nameText() const { return m_name; }
    OvText *emptyText() const { return m_empty; }

protected:
    QWidget *onBuild() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void place();
    void close();

    QWidget *m_content = nullptr;
    QWidget *m_dropArea = nullptr;
    OvText *m_name = nullptr;
    QWidget *m_box = nullptr;
    GridShelf *m_grid = nullptr;
    OvText *m_empty = nullptr;
};

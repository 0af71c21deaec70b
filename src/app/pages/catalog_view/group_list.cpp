#include "pages/catalog_view/group_list.h"

#include "pages/catalog_view/catalog_list_view.h"

GroupList::GroupList(GroupListLogic *logic, QWidget *parent)
    : OvStatelessView(parent)
    , m_logic(logic)
{ }

QWidget *GroupList::onBuild()
{
    // The list follows the tree and the settings by itself, so this view is built once and keeps its offset.
    auto *list = new CatalogListView(m_logic);
    connect(list, &CatalogListView::freeAreaContextMenu, this, &GroupList::freeAreaContextMenu);
    return list;
}

#pragma once

#include <QPointer>

#include "core/utils/observable.h"
#include "pages/home_page/shelf_item.h"
#include "widgets/ov_view/ov_stateless_view.h"

// The list mode of the shelf: one row per entry, 130 scaled high, with the cover, the texts and a more button;
// no drag and drop. Built again whenever the list changes.
class ListShelf final : public OvStatelessView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ListShelf)

public:
    explicit ListShelf(ObservableList<ShelfItem> *items, QWidget *parent = nullptr);

    static constexpr qreal rowHeight = 130 * 0.95;

protected:
    QWidget *onBuild() override;

private:
    QPointer<ObservableList<ShelfItem>> m_items;
};

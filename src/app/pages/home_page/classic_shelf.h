#pragma once

#include <QPointer>

#include "core/utils/observable.h"
#include "pages/home_page/shelf_item.h"
#include "widgets/ov_view/ov_stateless_view.h"

// The classic mode of the shelf: a grid of cards (a drawn card under each book, the group's tile with its name
// on a band); no drag and drop. Built again whenever the list changes.
class ClassicShelf final : public OvStatelessView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ClassicShelf)

public:
    explicit ClassicShelf(ObservableList<ShelfItem> *items, QWidget *parent = nullptr);

    // The number of columns for a shelf of that width (margins included).
    static int columnCount(int width);

protected:
    QWidget *onBuild() override;

private:
    QPointer<ObservableList<ShelfItem>> m_items;
};

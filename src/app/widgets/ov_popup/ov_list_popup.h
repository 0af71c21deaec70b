#pragma once

#include <QList>

#include "widgets/ov_popup/ov_popup_item.h"
#include "widgets/ov_view/ov_stateless_view.h"

// The menu of text entries: a column as wide as its longest entry and at least 96 px, one 32 px row per entry.
// The pop-up's card keeps it inside the window; an entry too long for that ends in an ellipsis.
class OvListPopup final : public OvStatelessView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OvListPopup)

public:
    explicit OvListPopup(QList<OvPopupItem> items, QWidget *parent = nullptr);

    const QList<OvPopupItem> &items() const { return m_items; }

protected:
    QWidget *onBuild() override;

private:
    QList<OvPopupItem> m_items;
};

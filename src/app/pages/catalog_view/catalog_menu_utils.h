#pragma once

#include <QList>
#include <QPoint>

#include "widgets/ov_popup/ov_popup_item.h"

class QWidget;

// Shows the menu entries at a pointer position given in global coordinates.
namespace CatalogMenuUtils {

void showAt(const QWidget *context, QPoint globalPos, const QList<OvPopupItem> &items);

} // namespace CatalogMenuUtils

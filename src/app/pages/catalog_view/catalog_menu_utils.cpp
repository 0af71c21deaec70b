#include "pages/catalog_view/catalog_menu_utils.h"

#include "widgets/ov_navigator/navigator_key.h"
#include "widgets/ov_navigator/ov_navigator.h"
#include "widgets/ov_popup/popup_utils.h"

namespace CatalogMenuUtils {

void showAt(const QWidget *context, QPoint globalPos, const QList<OvPopupItem> &items)
{
    // Pop-ups are placed in the coordinates of the navigator they open on.
    const OvNavigator *navigator = OvNavigator::of(context);
    const QPoint position = navigator ? navigator->mapFromGlobal(globalPos) : globalPos;
    PopupUtils::showList(context, items, position);
}

} // namespace CatalogMenuUtils

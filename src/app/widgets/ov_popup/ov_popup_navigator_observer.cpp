#include "widgets/ov_popup/ov_popup_navigator_observer.h"

#include "widgets/ov_popup/popup_utils.h"

void OvPopupNavigatorObserver::didPop(OvRoute *, OvRoute *)
{
    PopupUtils::dismiss();
}

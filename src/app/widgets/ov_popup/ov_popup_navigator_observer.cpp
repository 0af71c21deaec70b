/*
 * Relays route changes to PopupUtils: a pop always dismisses, a push only when its route outranks
 * the normal tier.
 */
#include "widgets/ov_popup/ov_popup_navigator_observer.h"

#include "widgets/ov_navigator/ov_route.h"
#include "widgets/ov_popup/popup_utils.h"

void OvPopupNavigatorObserver::didPush(OvRoute *route, OvRoute *)
{
    if (route && route->tier() > OvRouteTier::Normal)
        PopupUtils::dismiss();
}

void OvPopupNavigatorObserver::didPop(OvRoute *, OvRoute *)
{
    PopupUtils::dismiss();
}

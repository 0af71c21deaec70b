#pragma once

#include "widgets/ov_navigator/ov_navigator.h"

// Closes the open pop-up whenever the navigator removes a route; opening a route leaves it open.
class OvPopupNavigatorObserver final : public NavigatorObserver
{
public:
    void didPop(OvRoute *route, OvRoute *previous) override;
};

#pragma once

#include "widgets/ov_navigator/ov_navigator.h"

// Closes the open pop-up whenever the navigator removes a route, and when a route of a higher tier than the
// ordinary one covers the window; opening an ordinary route leaves it open.
class OvPopupNavigatorObserver final : public NavigatorObserver
{
public:
    void didPush(OvRoute *route, OvRoute *previous) override;
    void didPop(OvRoute *route, OvRoute *previous) override;
};

/*
 * Passes a navigator's pushes and removals on to the views subscribed for the route that was
 * covered or uncovered. Subscriptions hold plain view pointers, kept valid by the RouteAware
 * destructor, which unsubscribes. Both notifications walk a copy of the list and check each view
 * again just before calling it.
 */
#include "widgets/ov_navigator/route_observer.h"

#include "widgets/ov_navigator/app.h"

RouteAware::~RouteAware()
{
    App::routeObserver().unsubscribe(this);
}

void RouteObserver::subscribe(RouteAware *aware, OvRoute *route)
{
    // The pair is compared, so one view may be subscribed for several routes; unsubscribe() drops
    // them all.
    for (const Subscription &s : std::as_const(m_subscriptions)) {
        if (s.aware == aware && s.route == route)
            return;
    }
    m_subscriptions.append(Subscription{aware, route});
}

void RouteObserver::unsubscribe(RouteAware *aware)
{
    m_subscriptions.removeIf([aware](const Subscription &s) { return s.aware == aware; });
}

bool RouteObserver::isSubscribed(const RouteAware *aware) const
{
    return std::any_of(
        m_subscriptions.cbegin(), m_subscriptions.cend(), [aware](const Subscription &s) { return s.aware == aware; });
}

void RouteObserver::didPush(OvRoute *, OvRoute *previous)
{
    if (!previous)
        return;
    const QList<Subscription> subs = m_subscriptions;
    for (const Subscription &s : subs) {
        // An earlier callback may have unsubscribed or destroyed this view. The check only
        // compares the pointer, so it works for a view that no longer exists.
        if (s.route == previous && isSubscribed(s.aware))
            s.aware->didPushNext();
    }
}

void RouteObserver::didPop(OvRoute *route, OvRoute *previous)
{
    // Only the route directly below a removed top route is uncovered.
    if (!previous || !previous->navigator() || previous->navigator()->topRoute() != previous)
        return;
    Q_UNUSED(route);
    const QList<Subscription> subs = m_subscriptions;
    for (const Subscription &s : subs) {
        if (s.route == previous && isSubscribed(s.aware))
            s.aware->didPopNext();
    }
}

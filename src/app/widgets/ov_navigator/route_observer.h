#pragma once

#include <QList>
#include <QPointer>

#include "widgets/ov_navigator/ov_navigator.h"

// Implemented by views that want to know when their route is covered or uncovered.
class RouteAware
{
public:
    virtual ~RouteAware();
    // The route above this one was removed.
    virtual void didPopNext() { }
    // A route was pushed above this one.
    virtual void didPushNext() { }
};

// The route observer of the root navigator: views subscribe for their own route and hear when a route above it
// comes or goes.
class RouteObserver final : public NavigatorObserver
{
public:
    RouteObserver() = default;
    Q_DISABLE_COPY_MOVE(RouteObserver)

    // Subscribing the same view for the same route again changes nothing.
    void subscribe(RouteAware *aware, OvRoute *route);
    void unsubscribe(RouteAware *aware);
    bool isSubscribed(const RouteAware *aware) const;

    void didPush(OvRoute *route, OvRoute *previous) override;
    void didPop(OvRoute *route, OvRoute *previous) override;

private:
    struct Subscription
    {
        RouteAware *aware;
        QPointer<OvRoute> route;
    };
    QList<Subscription> m_subscriptions;
};

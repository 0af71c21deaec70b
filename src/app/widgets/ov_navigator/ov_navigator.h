#pragma once

#include <QList>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include "widgets/ov_navigator/ov_route.h"

class NavigatorObserver;

// The layers that float above every route, bottom to top.
enum class OvOverlayLayer
{
    Popup,
    Tooltip,
    Toast,
    Drag,
};

// The layer stack of the main window: routes (pages, centred dialogs, bottom sheets, blurred pop-ups) in the
// order they were pushed, then the overlay layers. Everything is a child widget of the navigator; nothing opens a
// window of its own.
//
// A route goes on top of the routes of its own tier and below those of a higher one (OvRouteTier), so a dialog
// opened while the lock screen stands waits, hidden, under it.
//
// Closing always names the route: removeRoute(route) or the back action from a widget inside it. Escape closes the
// open pop-up menu, else the top route when it is a dismissible dialog, sheet or blurred pop-up; never a page.
class OvNavigator final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OvNavigator)

public:
    explicit OvNavigator(QWidget *parent = nullptr);
    ~OvNavigator() override;

    // Takes the route and shows it on top of its tier. Returns it.
    OvRoute *push(OvRoute *route);
    OvRoute *pushPage(QWidget *page);
    OvRoute *pushLayer(OvRouteKind kind, QWidget *content, const OvRouteOptions &options = {});
    // Pushes the page and removes every route below it.
    OvRoute *replaceAll(QWidget *page);

    // Removes the route wherever it stands in the stack, with the value it closes with.
    void removeRoute(OvRoute *route, const QVariant &result = {});
    // A back request for the route: removes it unless one of its guards refuses. Returns whether it was removed.
    bool maybePop(OvRoute *route);

    QList<OvRoute *> routes() const;
    OvRoute *topRoute() const;

    // Places the widget in an overlay layer above every route. The navigator owns it from then on.
    void addOverlay(QWidget *widget, OvOverlayLayer layer);

    // Observers see every push and removal, in the order they were added.
    void addObserver(NavigatorObserver *observer);
    void removeObserver(NavigatorObserver *observer);

    // The navigator and the route a widget lives in.
    static OvNavigator *of(const QWidget *widget);
    static OvRoute *routeOf(const QWidget *widget);
    // The back action of back buttons, close icons and sheet footers: closes the route the widget is in.
    static void back(const QWidget *from, const QVariant &result = {});

Q_SIGNALS:
    void routePushed(OvRoute *route, OvRoute *previous);
    void routeRemoved(OvRoute *route, OvRoute *previous);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void restack();
    void updateVisibility();
    bool handleEscape();

    QList<QPointer<OvRoute>> m_routes;
    QList<NavigatorObserver *> m_observers;
};

// Told of every push and removal of a navigator's routes.
class NavigatorObserver
{
public:
    virtual ~NavigatorObserver() = default;
    virtual void didPush(OvRoute *route, OvRoute *previous)
    {
        Q_UNUSED(route);
        Q_UNUSED(previous);
    }
    // The route was removed; previous is the route that is now directly below where it stood (may be null).
    virtual void didPop(OvRoute *route, OvRoute *previous)
    {
        Q_UNUSED(route);
        Q_UNUSED(previous);
    }
};

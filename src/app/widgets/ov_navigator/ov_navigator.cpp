/*
 * Keeps a stack of route widgets and the overlay widgets that float over them, all as direct
 * children of one widget. A push goes through tier placement, restacking, visibility and focus
 * before the signal and the observers hear of it. Closing takes the same path in reverse:
 * maybePop(), back() and replaceAll() all end in removeRoute(). The order of m_routes is the
 * authority, and the widgets' stacking and visibility are worked out again from it after a change.
 * An event filter on the application turns Escape into a dismissal when the key is meant for a
 * widget in this tree.
 */
#include "widgets/ov_navigator/ov_navigator.h"

#include <QApplication>
#include <QKeyEvent>

#include "core/logic/logic_registry.h"
#include "widgets/ov_navigator/ov_blur.h"
#include "widgets/ov_popup/popup_utils.h"
#include "widgets/ov_view/ov_view_base.h"

namespace {

// Marks a direct child as an overlay widget; its value is the OvOverlayLayer number that restack()
// sorts by.
const char *const overlayProperty = "ovOverlayLayer";

} // namespace

OvNavigator::OvNavigator(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_NoMousePropagation);
    // Installed on the application, so Escape is seen before the focused widget gets it;
    // eventFilter() narrows this to widgets of this navigator.
    qApp->installEventFilter(this);
}

OvNavigator::~OvNavigator()
{
    qApp->removeEventFilter(this);
    // Take the routes down top first, so that screens and their logic go in the order they came.
    for (qsizetype i = m_routes.size() - 1; i >= 0; --i) {
        // The list holds QPointers, so a route destroyed elsewhere leaves a null entry that every
        // walk has to skip.
        if (OvRoute *route = m_routes.at(i)) {
            OvViewBase::disposeTree(route);
            LogicRegistry::instance().releaseWithin(route);
        }
    }
}

OvRoute *OvNavigator::push(OvRoute *route)
{
    Q_ASSERT(route && !route->m_removed);
    // Above every route of its tier or a lower one, below those of a higher tier.
    qsizetype index = m_routes.size();
    // Walks down past higher tiers and null entries and stops at an equal tier, so the newer of
    // two equals lands on top. With Normal, Normal, Lock in the stack, a Normal route starts at
    // index 3, passes Lock and is inserted at 2.
    while (index > 0 && (!m_routes.at(index - 1) || m_routes.at(index - 1)->tier() > route->tier()))
        --index;
    OvRoute *previous = nullptr;
    for (qsizetype i = index - 1; i >= 0 && !previous; --i)
        previous = m_routes.at(i);
    // The snapshot has to come before the route becomes a child, or the pop-up would be part of
    // its own backdrop.
    if (route->kind() == OvRouteKind::BlurPopup)
        route->setBackdrop(OvBlur::blurred(grab().toImage(), route->options().blurRadius));
    // Changing the parent hides a widget; updateVisibility() below decides whether it shows again.
    route->setParent(this);
    route->setGeometry(rect());
    m_routes.insert(index, route);
    // A new child starts above its siblings, overlays included, so the order has to be set again.
    restack();
    // Shows the route unless a page of a higher tier covers it.
    updateVisibility();
    // A dialog, sheet or blurred pop-up takes the focus when it lands on top, as does a page of a
    // higher tier. A Normal page takes it only if no widget in the navigator has been given focus.
    if (route == topRoute()
        && (route->kind() != OvRouteKind::Page || !focusWidget() || route->tier() > OvRouteTier::Normal))
        route->setFocus(Qt::OtherFocusReason);
    Q_EMIT routePushed(route, previous);
    // Iterates over a copy, so an observer may add or remove observers from inside its callback.
    for (NavigatorObserver *o : QList(m_observers))
        o->didPush(route, previous);
    return route;
}

OvRoute *OvNavigator::pushPage(QWidget *page)
{
    return push(new OvRoute(OvRouteKind::Page, page));
}

OvRoute *OvNavigator::pushLayer(OvRouteKind kind, QWidget *content, const OvRouteOptions &options)
{
    return push(new OvRoute(kind, content, options));
}

OvRoute *OvNavigator::replaceAll(QWidget *page)
{
    // Copied before the push, so the new page is not among the routes to remove. Routes of a
    // higher tier are in the copy and go too.
    const QList<QPointer<OvRoute>> old = m_routes;
    OvRoute *route = pushPage(page);
    for (qsizetype i = old.size() - 1; i >= 0; --i) {
        if (old.at(i))
            removeRoute(old.at(i));
    }
    return route;
}

void OvNavigator::removeRoute(OvRoute *route, const QVariant &result)
{
    if (!route || route->m_removed)
        return;
    const qsizetype index = m_routes.indexOf(route);
    if (index < 0)
        return;
    // Set before disposal runs other code, so a nested removeRoute() or maybePop() for this route
    // returns at once.
    route->m_removed = true;
    OvViewBase::disposeTree(route);
    LogicRegistry::instance().releaseWithin(route);
    m_routes.removeAt(index);
    // After the removal, index - 1 still names the entry directly below the gap.
    OvRoute *previous = index > 0 ? m_routes.at(index - 1).data() : nullptr;
    route->hide();
    // Brings back whatever the removed route covered, before anyone is told, so listeners find the
    // stack already settled.
    updateVisibility();
    if (OvRoute *top = topRoute())
        top->setFocus(Qt::OtherFocusReason);
    Q_EMIT routeRemoved(route, previous);
    for (NavigatorObserver *o : QList(m_observers))
        o->didPop(route, previous);
    // Comes after the observers. The deletion is deferred, so the route still exists while the
    // handlers of this signal run.
    Q_EMIT route->closed(result);
    route->deleteLater();
}

// The guards are asked here and not in removeRoute(), so back() and replaceAll() close a route
// without consulting them.
bool OvNavigator::maybePop(OvRoute *route)
{
    if (!route || route->m_removed || !route->willPop())
        return false;
    removeRoute(route);
    return true;
}

QList<OvRoute *> OvNavigator::routes() const
{
    QList<OvRoute *> list;
    for (const auto &r : m_routes) {
        if (r)
            list.append(r);
    }
    return list;
}

OvRoute *OvNavigator::topRoute() const
{
    for (qsizetype i = m_routes.size() - 1; i >= 0; --i) {
        if (m_routes.at(i))
            return m_routes.at(i);
    }
    return nullptr;
}

void OvNavigator::addOverlay(QWidget *widget, OvOverlayLayer layer)
{
    // A reparented widget is hidden, and nothing here shows it; that is left to the caller. Adding
    // a widget again with another layer moves it there.
    widget->setParent(this);
    widget->setProperty(overlayProperty, int(layer));
    restack();
}

void OvNavigator::addObserver(NavigatorObserver *observer)
{
    if (!m_observers.contains(observer))
        m_observers.append(observer);
}

void OvNavigator::removeObserver(NavigatorObserver *observer)
{
    m_observers.removeAll(observer);
}

OvNavigator *OvNavigator::of(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *nav = qobject_cast<OvNavigator *>(const_cast<QWidget *>(w)))
            return nav;
    }
    return nullptr;
}

OvRoute *OvNavigator::routeOf(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *route = qobject_cast<OvRoute *>(const_cast<QWidget *>(w)))
            return route;
    }
    return nullptr;
}

void OvNavigator::back(const QWidget *from, const QVariant &result)
{
    OvRoute *route = routeOf(from);
    if (OvNavigator *nav = route ? route->navigator() : nullptr)
        nav->removeRoute(route, result);
}

void OvNavigator::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Hidden routes are resized too, so they already fit when uncovered; overlay widgets keep
    // their own geometry.
    for (const auto &r : std::as_const(m_routes)) {
        if (r)
            r->setGeometry(rect());
    }
}

void OvNavigator::restack()
{
    // Routes keep their push order at the bottom; overlay widgets follow, layer by layer.
    for (const auto &r : std::as_const(m_routes)) {
        if (r)
            r->raise();
    }
    // Taken once as a copy, because raise() reorders the parent's children. Raising in list order
    // keeps the relative order within a layer.
    const QList<QWidget *> children = findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    // Relies on Popup being the first and Drag the last enumerator; a new layer has to stand
    // between them to be raised.
    for (int layer = int(OvOverlayLayer::Popup); layer <= int(OvOverlayLayer::Drag); ++layer) {
        for (QWidget *child : children) {
            const QVariant v = child->property(overlayProperty);
            if (v.isValid() && v.toInt() == layer)
                child->raise();
        }
    }
}

void OvNavigator::updateVisibility()
{
    // Routes under the topmost page are covered: keep them alive but hidden.
    bool covered = false;
    for (qsizetype i = m_routes.size() - 1; i >= 0; --i) {
        OvRoute *r = m_routes.at(i);
        if (!r)
            continue;
        // Set before the page test, so the topmost page itself stays visible. For page A, dialog,
        // page B, sheet, the sheet and B show while the dialog and A are hidden.
        r->setVisible(!covered);
        if (r->kind() == OvRouteKind::Page)
            covered = true;
    }
}

bool OvNavigator::handleEscape()
{
    if (PopupUtils::isShowing() && PopupUtils::navigator() == this) {
        PopupUtils::dismiss();
        return true;
    }
    OvRoute *top = topRoute();
    if (!top || top->kind() == OvRouteKind::Page || !top->isDismissible())
        return false;
    // The key counts as handled even when a guard refuses, so it does not travel on to the focused
    // widget.
    maybePop(top);
    return true;
}

bool OvNavigator::eventFilter(QObject *watched, QEvent *event)
{
    // A key press also passes through the window object, which is not a widget; the type check
    // skips that delivery and makes the cast below valid.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape
        && watched->isWidgetType()) {
        auto *target = static_cast<QWidget *>(watched);
        if ((target == this || isAncestorOf(target)) && handleEscape())
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

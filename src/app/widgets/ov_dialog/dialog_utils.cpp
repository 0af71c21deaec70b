#include "widgets/ov_dialog/dialog_utils.h"

#include <coroutine>
#include <memory>

#include <QApplication>
#include <QCoreApplication>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "widgets/ov_dialog/ov_dialog_transition.h"
#include "widgets/ov_dialog/ov_sheet_frame.h"
#include "widgets/ov_navigator/app.h"
#include "widgets/ov_navigator/navigator_key.h"
#include "widgets/ov_navigator/ov_navigator.h"
#include "widgets/ov_navigator/ov_route.h"
#include "widgets/ov_theme/ov_theme_scope.h"

namespace {

// Waits for a route's `closed`, or for the route to be destroyed without closing (the window went away).
class RouteClosed final
{
public:
    explicit RouteClosed(OvRoute *route)
        : m_route(route)
        , m_state(std::make_shared<State>())
    { }

    bool await_ready() const { return !m_route || m_route->isRemoved(); }

    void await_suspend(std::coroutine_handle<> waiting)
    {
        const std::shared_ptr<State> state = m_state;
        state->waiting = waiting;
        const auto finish = [state](const QVariant &result) {
            if (state->done)
                return;
            state->done = true;
            state->result = result;
            QObject::disconnect(state->onClosed);
            QObject::disconnect(state->onDestroyed);
            // Resume on the next turn: the navigator is still inside its removal when it says closed.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [state] { state->waiting.resume(); }, Qt::QueuedConnection);
        };
        state->onClosed = QObject::connect(m_route, &OvRoute::closed, finish);
        state->onDestroyed = QObject::connect(m_route, &QObject::destroyed, [finish] { finish({}); });
    }

    QVariant await_resume() const { return m_state->result; }

private:
    struct State
    {
        std::coroutine_handle<> waiting;
        QVariant result;
        bool done = false;
        QMetaObject::Connection onClosed;
        QMetaObject::Connection onDestroyed;
    };

    QPointer<OvRoute> m_route;
    std::shared_ptr<State> m_state;
};

// A layer places its content once per resize; when the content's size hint changes later (a loading message
// that changes, a sheet whose rows are rebuilt), this places it again.
class FollowContentSize final : public QObject
{
public:
    explicit FollowContentSize(OvRoute *route)
        : QObject(route)
    {
        route->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::LayoutRequest) {
            auto *route = static_cast<QWidget *>(watched);
            QResizeEvent again(route->size(), route->size());
            QCoreApplication::sendEvent(route, &again);
        }
        return false;
    }
};

// A dialog takes the keyboard while it is open. Once it closes, the widget that had the keyboard before (the field the
// writer typed in, its caret where it was) takes it back, where it is still shown and no other layer stands over it.
void giveFocusBackOnClose(OvRoute *route, QWidget *focused)
{
    if (!focused || route->isAncestorOf(focused))
        return;
    const QPointer<QWidget> before(focused);
    QObject::connect(route, &OvRoute::closed, focused, [route, before] {
        OvNavigator *nav = route->navigator();
        const OvRoute *top = nav ? nav->topRoute() : nullptr;
        if (before && before->isVisible() && (!top || top->isAncestorOf(before)))
            before->setFocus(Qt::OtherFocusReason);
    });
}

} // namespace

void DialogUtils::followContentSize(OvRoute *route)
{
    if (route)
        new FollowContentSize(route);
}

OvNavigator *DialogUtils::navigator()
{
    return App::navigatorKey()->currentState();
}

OvRoute *DialogUtils::pushCenterDialog(QWidget *view, const CenterOptions &options)
{
    OvNavigator *nav = navigator();
    Q_ASSERT_X(nav, "DialogUtils", "a dialog needs the root navigator");
    if (!nav || !view) {
        if (view)
            view->deleteLater();
        return nullptr;
    }
    OvRouteOptions routeOptions;
    routeOptions.barrierColor = options.barrierColor;
    routeOptions.dismissible = options.isDismissible;
    routeOptions.tier = options.tier;
    auto *route = new OvRoute(OvRouteKind::CenterDialog, view, routeOptions);
    if (!options.isDismissible)
        route->addWillPop(route, [] { return false; });
    followContentSize(route);
    giveFocusBackOnClose(route, QApplication::focusWidget());
    return nav->push(route);
}

QCoro::Task<QVariant> DialogUtils::showCenterDialog(QWidget *view, CenterOptions options)
{
    // Not a coroutine itself: the dialog is on screen before the caller's first suspension.
    return closed(pushCenterDialog(view, options));
}

void DialogUtils::showBottomDialog(QWidget *view, BottomOptions options)
{
    OvNavigator *nav = navigator();
    Q_ASSERT_X(nav, "DialogUtils", "a sheet needs the root navigator");
    if (!nav || !view) {
        if (view)
            view->deleteLater();
        return;
    }
    QWidget *content = new OvSheetFrame(view, options.elevation, true);
    if (options.forceDarkTheme) {
        auto *scope = new OvThemeScope(OvDarkTheme());
        auto *layout = new QVBoxLayout(scope);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(content);
        content = scope;
    }
    OvRouteOptions routeOptions;
    routeOptions.barrierColor = options.barrierColor;
    routeOptions.scrollControlled = options.isScrollControlled;
    OvRoute *route = nav->pushLayer(OvRouteKind::BottomSheet, content, routeOptions);
    followContentSize(route);
    OvDialogTransition::slideUp(route, options.enterDuration);
    OvDialogTransition::slideDownOnClose(route, options.exitDuration);
}

QCoro::Task<QVariant> DialogUtils::closed(QPointer<OvRoute> route)
{
    co_return co_await RouteClosed(route.data());
}

void DialogUtils::close(const QWidget *inside, const QVariant &result)
{
    OvNavigator::back(inside, result);
}

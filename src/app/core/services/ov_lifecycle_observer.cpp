/*
 * Keeps the application's lifecycle state and a list of callbacks, and passes state and metrics
 * changes on to them. Once followed, Qt's application state is translated by fromQt() and goes
 * through notifyLifecycle(), which splits a jump into single steps and hands each to deliver().
 * The state and the list are function-local statics shared by all the functions here, with no
 * locking.
 */
#include "core/services/ov_lifecycle_observer.h"

#include <QGuiApplication>
#include <QList>

namespace {

struct Observer
{
    OvLifecycleObserver::LifecycleCallback onLifecycle;
    OvLifecycleObserver::MetricsCallback onMetrics;
};

QList<Observer> &observers()
{
    static QList<Observer> list;
    return list;
}

AppLifecycleState &current()
{
    static AppLifecycleState state = AppLifecycleState::resumed;
    return state;
}

void deliver(AppLifecycleState state)
{
    // Stored before the callbacks run, so a callback that asks state() gets the step it is being
    // told about.
    current() = state;
    // The loop walks a copy, so a callback may call observe(); the new observer hears from the
    // next step on.
    const QList<Observer> list = observers();
    for (const Observer &o : list) {
        if (o.onLifecycle)
            o.onLifecycle(state);
    }
}

AppLifecycleState fromQt(Qt::ApplicationState state)
{
    switch (state) {
    case Qt::ApplicationActive:
        return AppLifecycleState::resumed;
    case Qt::ApplicationInactive:
        return AppLifecycleState::inactive;
    case Qt::ApplicationHidden:
        return AppLifecycleState::hidden;
    case Qt::ApplicationSuspended:
        return AppLifecycleState::paused;
    }
    return AppLifecycleState::inactive;
}

} // namespace

void OvLifecycleObserver::observe(LifecycleCallback onLifecycleChange, MetricsCallback onMetricsChange)
{
    observers().append(Observer{std::move(onLifecycleChange), std::move(onMetricsChange)});
}

AppLifecycleState OvLifecycleObserver::state()
{
    return current();
}

void OvLifecycleObserver::notifyLifecycle(AppLifecycleState state)
{
    const AppLifecycleState from = current();
    if (from == state)
        return;
    // detached lies outside the line of states, so entering or leaving it is one direct change.
    if (state == AppLifecycleState::detached || from == AppLifecycleState::detached) {
        deliver(state);
        return;
    }
    // resumed, inactive, hidden and paused form a line; a change walks it one step at a time.
    const int step = int(state) > int(from) ? 1 : -1;
    // From resumed (0) to paused (3) this delivers 1, 2, 3; the way back delivers 2, 1, 0. The
    // bound lies one step past the target so that the target itself is delivered.
    for (int s = int(from) + step; s != int(state) + step; s += step)
        deliver(AppLifecycleState(s));
}

void OvLifecycleObserver::notifyMetricsChanged()
{
    const QList<Observer> list = observers();
    for (const Observer &o : list) {
        if (o.onMetrics)
            o.onMetrics();
    }
}

void OvLifecycleObserver::followApplicationState()
{
    static bool following = false;
    // Without an application object the flag stays unset, so a later call can still connect.
    if (following || !qGuiApp)
        return;
    following = true;
    QObject::connect(qGuiApp, &QGuiApplication::applicationStateChanged, qGuiApp,
        [](Qt::ApplicationState s) { notifyLifecycle(fromQt(s)); });
}

void OvLifecycleObserver::resetForTests()
{
    observers().clear();
    current() = AppLifecycleState::resumed;
}

#pragma once

#include <functional>

#include <QObject>

// The application's lifecycle as screens and services see it.
enum class AppLifecycleState
{
    resumed,
    inactive,
    hidden,
    paused,
    detached,
};

// A listener of lifecycle changes and window-metrics changes (size, insets). Added once and kept for the run.
class OvLifecycleObserver final
{
public:
    using LifecycleCallback = std::function<void(AppLifecycleState)>;
    using MetricsCallback = std::function<void()>;

    // Registers an observer for the rest of the run. A metrics change is ignored when onMetricsChange is empty.
    static void observe(LifecycleCallback onLifecycleChange, MetricsCallback onMetricsChange = {});

    // The state last reported (resumed at start).
    static AppLifecycleState state();
    // Reports a new state to every observer; a jump between resumed and paused passes through the states between,
    // in order. The window layer calls these; tests may too.
    static void notifyLifecycle(AppLifecycleState state);
    static void notifyMetricsChanged();
    // Follows QGuiApplication's application state from now on (idempotent).
    static void followApplicationState();
    // Forgets every observer (tests only).
    static void resetForTests();

private:
    OvLifecycleObserver() = delete;
};

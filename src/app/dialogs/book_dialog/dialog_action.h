#pragma once

#include <memory>
#include <optional>

#include <QVariant>

#include <qcoro/qcorotask.h>

// The work a dialog's button started, shared between the dialog and the show() that opened it: show() awaits it
// once the dialog has closed, so it completes after the action, although the dialog itself is gone by then.
class DialogAction final
{
public:
    DialogAction();

    bool hasStarted() const { return m_state->started; }
    bool isRunning() const { return m_state->running; }

    // Keeps the task (already running: tasks start at once). A dialog starts one action; a later one replaces
    // it, the earlier one still running to its end with failures logged.
    void start(QCoro::Task<> task);

    // Completes once closed completed and then the action (if one was started) finished; rethrows its failure.
    static QCoro::Task<> afterClose(QCoro::Task<QVariant> closed, DialogAction action);

private:
    struct State
    {
        std::optional<QCoro::Task<>> task;
        bool started = false;
        bool running = false;
    };

    static QCoro::Task<> track(std::shared_ptr<State> state, QCoro::Task<> task);

    std::shared_ptr<State> m_state;
};

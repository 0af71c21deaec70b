/*
 * Holds a button's task in a state shared by all copies. track() keeps the running flag up to
 * date, and afterClose() awaits the task once the dialog has closed.
 */
#include "dialogs/book_dialog/dialog_action.h"

#include "core/utils/task_utils.h"

DialogAction::DialogAction()
    : m_state(std::make_shared<State>())
{ }

void DialogAction::start(QCoro::Task<> task)
{
    if (m_state->task)
        TaskUtils::fireAndForget(std::move(*m_state->task), QStringLiteral("earlier dialog action"));
    m_state->started = true;
    m_state->task.emplace(track(m_state, std::move(task)));
}

QCoro::Task<> DialogAction::track(std::shared_ptr<State> state, QCoro::Task<> task)
{
    state->running = true;
    try {
        co_await std::move(task);
    } catch (...) {
        state->running = false;
        throw;
    }
    state->running = false;
}

QCoro::Task<> DialogAction::afterClose(QCoro::Task<QVariant> closed, DialogAction action)
{
    co_await std::move(closed);
    if (action.m_state->task) {
        std::optional<QCoro::Task<>> task = std::move(action.m_state->task);
        // Moving out of an optional leaves it engaged; without the reset, start() would hand on an
        // emptied task.
        action.m_state->task.reset();
        co_await std::move(*task);
    }
}

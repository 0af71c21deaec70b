/*
 * Moves steps between two queues: undo takes the newest from the back of m_history to the front of
 * m_redo, and redo takes it back, so steps return in the order they were made.
 */
#include "core/utils/undo_utils.h"

#include "core/ui/ui_bridge.h"

const QString UndoUtils::nothingToUndo = QStringLiteral("无可撤销的操作");
const QString UndoUtils::nothingToRedo = QStringLiteral("无可重做的操作");

void UndoUtils::add(Fn action, Fn reverse)
{
    action();
    record(std::move(action), std::move(reverse));
}

void UndoUtils::record(Fn action, Fn reverse)
{
    m_history.push_back(Step{std::move(action), std::move(reverse)});
    m_redo.clear();
    // Adding a 52nd step drops the first.
    while (int(m_history.size()) > maxSteps)
        m_history.pop_front();
}

bool UndoUtils::undo()
{
    if (m_history.empty()) {
        UiBridge::toast(nothingToUndo);
        return false;
    }
    Step step = std::move(m_history.back());
    m_history.pop_back();
    step.reverse();
    m_redo.push_front(std::move(step));
    return true;
}

bool UndoUtils::redo()
{
    if (m_redo.empty()) {
        UiBridge::toast(nothingToRedo);
        return false;
    }
    Step step = std::move(m_redo.front());
    m_redo.pop_front();
    step.action();
    // No trimming is needed, as the step came out of the already trimmed history.
    m_history.push_back(std::move(step));
    return true;
}

void UndoUtils::clear()
{
    m_history.clear();
    m_redo.clear();
}

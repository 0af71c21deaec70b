#pragma once

#include <deque>
#include <functional>

#include <QString>

// The undo history of one open chapter: a history of steps (oldest first) and a redo queue (the most recently
// undone step first). A step is an action and its reverse; what they change is held in the functions themselves,
// so a step keeps only what it needs (for a text edit: the changed piece, never two copies of the text).
// After a step is added, the history keeps at most maxSteps steps (the oldest go first); the redo queue has no
// limit of its own and empties whenever a new step is added. Memory only: nothing is stored or shared.
// GUI thread.
class UndoUtils final
{
    Q_DISABLE_COPY_MOVE(UndoUtils)

public:
    using Fn = std::function<void()>;
    static constexpr int maxSteps = 51;

    UndoUtils() = default;

    // Runs the action at once and records the step.
    void add(Fn action, Fn reverse);
    // Records a step whose action has already happened (the writer typed it).
    void record(Fn action, Fn reverse);
    // Runs the reverse of the newest step; toasts "无可撤销的操作" when there is none. True when a step ran.
    bool undo();
    // Runs the action of the most recently undone step again; toasts "无可重做的操作" when there is none.
    bool redo();
    // Drops every step (the text was replaced from elsewhere, so no step fits it any more).
    void clear();

    bool canUndo() const { return !m_history.empty(); }
    bool canRedo() const { return !m_redo.empty(); }
    int historyCount() const { return int(m_history.size()); }
    int redoCount() const { return int(m_redo.size()); }

    static const QString nothingToUndo;
    static const QString nothingToRedo;

private:
    struct Step
    {
        Fn action;
        Fn reverse;
    };

    std::deque<Step> m_history;
    std::deque<Step> m_redo;
};

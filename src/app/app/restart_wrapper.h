#pragma once

#include <QWidget>

class AppRoot;

// Holds the root of the screen tree and builds it anew on AppUtils::restartApp (after a sign-out): the old tree
// is disposed and deleted with everything it owns, the registry of logic objects is emptied and the navigator
// gets a new key, so nothing of the old tree (observers, timers, pending callbacks) survives into the new one.
class RestartWrapper final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RestartWrapper)

public:
    explicit RestartWrapper(QWidget *parent = nullptr);
    ~RestartWrapper() override;

    AppRoot *root() const { return m_root; }
    // How many roots this wrapper has built (1 before any restart).
    int generation() const { return m_generation; }

    void restart();

Q_SIGNALS:
    void restarted();

private:
    void buildRoot();

    AppRoot *m_root = nullptr;
    int m_generation = 0;
};

#pragma once

#include <QSize>
#include <QWidget>

class OvNavigator;

// A frameless window with the root navigator, shown offscreen and laid out, for tests of screens and layers.
class TestWindow final
{
public:
    explicit TestWindow(QSize size = QSize(800, 600));
    ~TestWindow();
    TestWindow(const TestWindow &) = delete;
    TestWindow &operator=(const TestWindow &) = delete;

    QWidget *window() { return &m_window; }
    OvNavigator *navigator() const { return m_navigator; }

    // Runs the queued work of this turn of the event loop (rebuilds, shows, deferred deletions).
    static void settle();

private:
    QWidget m_window;
    OvNavigator *m_navigator;
};

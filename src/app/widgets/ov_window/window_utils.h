#pragma once

#include <QSize>
#include <QString>

#include <qcoro/qcorotask.h>

class QWidget;

// The main window's size and state, kept in the preferences across runs.
class WindowUtils final
{
public:
    static constexpr int defaultWidth = 1050;
    static constexpr int defaultHeight = 720;
    static constexpr int minimumWidth = 700;
    static constexpr int minimumHeight = 400;

    static QString widthKey() { return QStringLiteral("spWindowWidth"); }
    static QString heightKey() { return QStringLiteral("spWindowHeight"); }
    static QString isFullKey() { return QStringLiteral("spWindowIsFull"); }
    static QString isMaxKey() { return QStringLiteral("spWindowIsMax"); }

    // Prepares the window before its first frame: the saved size (1050 by 720 at first), at least 700 by 400,
    // shrunk to the screen's available area where that is smaller, centred in it, without the system title bar. Once
    // the event loop runs it is shown (full screen or maximised as saved) and given the focus; the caller does not wait
    // for that. Its edges and corners resize it (OvWindowResizer).
    static void init(QWidget *window);
    // The root's window listeners: every resize stores the size, entering and leaving full screen and maximising
    // and restoring store the two flags. Failed writes are logged.
    static void watch(QWidget *window);

    static QSize savedSize();
    static QCoro::Task<> saveStateSize();
    static QCoro::Task<> saveStateIsFull(bool isFull);
    static QCoro::Task<> saveStateIsMax(bool isMax);

private:
    WindowUtils() = delete;
};

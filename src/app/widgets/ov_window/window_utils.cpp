/*
 * Restores the main window's size and state at startup and writes later changes back to the
 * preferences. init fits the saved size to the screen, applies it and leaves the showing to the
 * event loop; watch attaches a filter whose resize and state events start the save coroutines.
 * Resizes also feed the screen size, the orientation and the metrics notification. Both entry
 * points record the window in one shared pointer, which saveStateSize reads, so without either of
 * them no size is stored.
 */
#include "widgets/ov_window/window_utils.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindowStateChangeEvent>

#include "core/services/orientation_utils.h"
#include "core/services/ov_lifecycle_observer.h"
#include "core/services/screen_utils.h"
#include "core/setting/sp_utils.h"
#include "core/utils/task_utils.h"
#include "widgets/ov_window/ov_window_resizer.h"

namespace {

// The guarded pointer turns null when the window is destroyed, and saveStateSize then ends without
// writing.
QPointer<QWidget> &mainWindow()
{
    static QPointer<QWidget> window;
    return window;
}

// Follows the window's size and state for the preferences and the window-size observables.
class WindowWatcher final : public QObject
{
public:
    // As a child of the window the watcher is deleted with it, so nobody has to keep the pointer.
    explicit WindowWatcher(QWidget *window)
        : QObject(window)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The cast holds because the filter is installed on the window alone.
        auto *window = static_cast<QWidget *>(watched);
        if (event->type() == QEvent::Resize) {
            const QSize size = window->size();
            ScreenUtils::size().set(QSizeF(size));
            OrientationUtils::updateFromSize(QSizeF(size));
            OvLifecycleObserver::notifyMetricsChanged();
            TaskUtils::fireAndForget(WindowUtils::saveStateSize(), QStringLiteral("store the window size"));
        } else if (event->type() == QEvent::WindowStateChange) {
            // The event carries the old state while the window already reports the new one.
            // Comparing the two bits separately stores just the flag that flipped; a change that
            // touches neither stores nothing.
            const Qt::WindowStates before = static_cast<QWindowStateChangeEvent *>(event)->oldState();
            const Qt::WindowStates now = window->windowState();
            if (bool(before & Qt::WindowFullScreen) != bool(now & Qt::WindowFullScreen))
                TaskUtils::fireAndForget(WindowUtils::saveStateIsFull(now & Qt::WindowFullScreen),
                    QStringLiteral("store the full-screen flag"));
            if (bool(before & Qt::WindowMaximized) != bool(now & Qt::WindowMaximized))
                TaskUtils::fireAndForget(
                    WindowUtils::saveStateIsMax(now & Qt::WindowMaximized), QStringLiteral("store the maximised flag"));
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

QSize WindowUtils::savedSize()
{
    const auto w = SpUtils::getInt(widthKey(), defaultWidth);
    const auto h = SpUtils::getInt(heightKey(), defaultHeight);
    // A size that no screen could show (a damaged value) falls back to the default.
    if (w <= 0 || h <= 0 || w > 100000 || h > 100000)
        return {defaultWidth, defaultHeight};
    // One bad side discards both: a stored 900 by 0 gives 1050 by 720, not a mix.
    return QSize(int(w), int(h));
}

void WindowUtils::init(QWidget *window)
{
    mainWindow() = window;
    window->setWindowFlag(Qt::FramelessWindowHint);
    // Without a frame of the window system's, the window's own border resizes it.
    if (!window->findChild<OvWindowResizer *>(QString(), Qt::FindDirectChildrenOnly))
        new OvWindowResizer(window);
    // In an available area of 1280 by 680, a saved 1600 by 900 becomes 1280 by 680. In one 600
    // wide the minimum drops to 600 as well, since the window could otherwise not be made to fit.
    QSize minimum(minimumWidth, minimumHeight);
    QSize size = savedSize();
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    // A size kept from a larger screen is shrunk to this one and the window placed inside it: its drawn title
    // area and buttons must stay on screen, or it could never be moved back. The stored size follows at the
    // next resize.
    if (!area.isEmpty()) {
        minimum = minimum.boundedTo(area.size());
        size = size.boundedTo(area.size());
    }
    // Comes after the shrinking, so the minimum used here already fits the screen. A saved 500 by
    // 300 grows to 700 by 400.
    size = size.expandedTo(minimum);
    window->setMinimumSize(minimum);
    window->resize(size);
    if (!area.isEmpty())
        window->move(area.topLeft() + QPoint((area.width() - size.width()) / 2, (area.height() - size.height()) / 2));
    // Read now and captured by value, so the deferred call uses the flags as they were saved,
    // whatever is stored in between. If both are set, full screen wins.
    const bool full = SpUtils::getBool(isFullKey(), false);
    const bool max = SpUtils::getBool(isMaxKey(), false);
    const QPointer<QWidget> target = window;
    QTimer::singleShot(0, window, [target, full, max] {
        if (!target)
            return;
        if (full)
            target->showFullScreen();
        else if (max)
            target->showMaximized();
        else
            target->show();
        target->activateWindow();
        target->setFocus(Qt::ActiveWindowFocusReason);
    });
}

void WindowUtils::watch(QWidget *window)
{
    // Recorded here too, so that storing the size does not depend on init having run.
    mainWindow() = window;
    new WindowWatcher(window);
}

QCoro::Task<> WindowUtils::saveStateSize()
{
    const QPointer<QWidget> window = mainWindow();
    if (!window)
        co_return;
    // Copied before the first co_await: the window may be resized or destroyed while the coroutine
    // is suspended, and width and height must come from the same moment.
    const QSize size = window->size();
    co_await SpUtils::putInt(widthKey(), size.width());
    co_await SpUtils::putInt(heightKey(), size.height());
}

QCoro::Task<> WindowUtils::saveStateIsFull(bool isFull)
{
    co_await SpUtils::putBool(isFullKey(), isFull);
}

QCoro::Task<> WindowUtils::saveStateIsMax(bool isMax)
{
    co_await SpUtils::putBool(isMaxKey(), isMax);
}

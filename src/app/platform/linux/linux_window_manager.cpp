/*
 * Carries out window commands on one QWidget and turns that widget's events into signals. The
 * constructor installs this object as the widget's event filter, so eventFilter() reports resizes
 * and state changes whether a command here or the desktop caused them. The widget is held by a
 * QPointer and not owned: once it is gone, commands do nothing and queries answer false or an
 * invalid size.
 */
#include "platform/linux/linux_window_manager.h"

#include <QEvent>
#include <QGuiApplication>
#include <QResizeEvent>
#include <QScreen>
#include <QWindow>
#include <QWindowStateChangeEvent>

LinuxWindowManager::LinuxWindowManager(QWidget *window, QObject *parent)
    : WindowManagerService(parent)
    , m_window(window)
{
    if (window)
        window->installEventFilter(this);
}

QSize LinuxWindowManager::size() const
{
    return m_window ? m_window->size() : QSize();
}

bool LinuxWindowManager::isVisible() const
{
    return m_window && m_window->isVisible();
}

bool LinuxWindowManager::isMaximized() const
{
    return m_window && m_window->isMaximized();
}

bool LinuxWindowManager::isFullScreen() const
{
    return m_window && m_window->isFullScreen();
}

void LinuxWindowManager::setOptions(const Options &options)
{
    if (!m_window)
        return;
    // Changing a window flag makes Qt hide a visible window, so show() has to follow.
    m_window->setWindowFlag(Qt::FramelessWindowHint, options.titleBarHidden);
    if (!options.minimumSize.isEmpty())
        m_window->setMinimumSize(options.minimumSize);
    // Needs the minimum set above, as each dimension is raised to it: 800x600 with a minimum of
    // 960x500 becomes 960x600.
    if (!options.size.isEmpty())
        m_window->resize(options.size.expandedTo(m_window->minimumSize()));
    // Comes after the resize because it uses the final size: an 800x600 window on a 1920x1080 area
    // at 0,0 moves to 560,240.
    if (options.centered) {
        const QScreen *screen = m_window->screen() ? m_window->screen() : QGuiApplication::primaryScreen();
        if (screen)
            m_window->move(screen->availableGeometry().center() - m_window->rect().center());
    }
    // Sets the state without showing the window, which showFullScreen() would do.
    if (options.fullScreen)
        m_window->setWindowState(m_window->windowState() | Qt::WindowFullScreen);
}

void LinuxWindowManager::setTitle(const QString &title)
{
    if (m_window)
        m_window->setWindowTitle(title);
}

void LinuxWindowManager::show()
{
    if (m_window)
        m_window->show();
}

void LinuxWindowManager::focus()
{
    if (!m_window)
        return;
    // raise() changes the stacking order only; activateWindow() asks for the keyboard focus.
    m_window->raise();
    m_window->activateWindow();
}

void LinuxWindowManager::maximize()
{
    if (m_window)
        m_window->showMaximized();
}

void LinuxWindowManager::unmaximize()
{
    // showNormal() clears full screen as well as maximized, and shows a hidden window.
    if (m_window)
        m_window->showNormal();
}

void LinuxWindowManager::setFullScreen(bool fullScreen)
{
    if (!m_window)
        return;
    if (fullScreen)
        m_window->showFullScreen();
    else
        m_window->showNormal();
}

void LinuxWindowManager::startDragging()
{
    // The native window handle is null until the platform window has been created.
    if (m_window && m_window->windowHandle())
        m_window->windowHandle()->startSystemMove();
}

void LinuxWindowManager::close()
{
    if (m_window)
        m_window->close();
}

bool LinuxWindowManager::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window) {
        if (event->type() == QEvent::Resize) {
            Q_EMIT resized(static_cast<QResizeEvent *>(event)->size());
        } else if (event->type() == QEvent::WindowStateChange) {
            // The event carries only the old state; the widget already holds the new one, and
            // comparing the two finds what changed.
            const Qt::WindowStates before = static_cast<QWindowStateChangeEvent *>(event)->oldState();
            const Qt::WindowStates now = m_window->windowState();
            if (!(before & Qt::WindowMaximized) && (now & Qt::WindowMaximized))
                Q_EMIT maximized();
            else if ((before & Qt::WindowMaximized) && !(now & Qt::WindowMaximized))
                Q_EMIT unmaximized();
            // Tested apart from maximizing, since one event can change both: going from maximized
            // to full screen alone emits unmaximized(), then enteredFullScreen().
            if (!(before & Qt::WindowFullScreen) && (now & Qt::WindowFullScreen))
                Q_EMIT enteredFullScreen();
            else if ((before & Qt::WindowFullScreen) && !(now & Qt::WindowFullScreen))
                Q_EMIT leftFullScreen();
        }
    }
    return WindowManagerService::eventFilter(watched, event);
}

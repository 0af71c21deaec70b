#pragma once

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

#include "support/test_env.h"

// Mouse input as the window would deliver it: a press goes to the widget under the pointer, which then receives
// every move and the release until the button goes up (events it ignores travel to its parents).
class ShelfMouse final
{
public:
    explicit ShelfMouse(QWidget *window)
        : m_window(window)
    { }

    void press(QPoint global, Qt::MouseButton button = Qt::LeftButton)
    {
        m_grabber = under(global);
        m_buttons = button;
        send(m_grabber, QEvent::MouseButtonPress, global, button, button);
    }
    void move(QPoint global)
    {
        QWidget *target = m_grabber ? m_grabber.data() : under(global);
        send(target, QEvent::MouseMove, global, Qt::NoButton, m_buttons);
    }
    void release(QPoint global)
    {
        QWidget *target = m_grabber ? m_grabber.data() : under(global);
        const Qt::MouseButton button = Qt::MouseButton(int(m_buttons));
        m_buttons = Qt::NoButton;
        m_grabber = nullptr;
        send(target, QEvent::MouseButtonRelease, global, button, Qt::NoButton);
    }
    void click(QPoint global, Qt::MouseButton button = Qt::LeftButton)
    {
        press(global, button);
        release(global);
    }
    // Press, a first step that starts the drag, then the way to the end point.
    void dragTo(QPoint from, QPoint to)
    {
        press(from);
        move(from + QPoint(QApplication::startDragDistance() + 2, 0));
        move(to);
    }

    // The centre of a widget in global coordinates.
    static QPoint centreOf(const QWidget *widget) { return widget->mapToGlobal(widget->rect().center()); }

    static QString savePicture(QWidget *widget, const QString &name)
    {
        const QString path = QDir(TestEnv::outputDir(QStringLiteral("home_page"))).filePath(name);
        widget->grab().save(path);
        return path;
    }

private:
    QWidget *under(QPoint global) const
    {
        QWidget *w = m_window->childAt(m_window->mapFromGlobal(global));
        return w ? w : m_window;
    }

    static void send(
        QWidget *target, QEvent::Type type, QPoint global, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QMouseEvent event(
            type, QPointF(target->mapFromGlobal(global)), QPointF(global), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }

    QWidget *m_window;
    QPointer<QWidget> m_grabber;
    Qt::MouseButtons m_buttons;
};

#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

// Mouse input for the editing screen's tests, delivered as the pointer would deliver it (through the
// application, so focus rules apply).
namespace EditorMouse {

inline void send(QWidget *target, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(pos), QPointF(target->mapToGlobal(pos)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// A press and a release at the point of the window, each sent to the widget under it.
inline void clickAt(QWidget *window, QPoint at, Qt::MouseButton button = Qt::LeftButton)
{
    QWidget *target = window->childAt(at);
    target = target ? target : window;
    send(target, QEvent::MouseButtonPress, target->mapFrom(window, at), button, button);
    target = window->childAt(at);
    target = target ? target : window;
    send(target, QEvent::MouseButtonRelease, target->mapFrom(window, at), button, Qt::NoButton);
}

// A click in the middle of the widget, as the pointer would reach it.
inline void click(QWidget *widget, Qt::MouseButton button = Qt::LeftButton)
{
    QWidget *window = widget->window();
    clickAt(window, widget->mapTo(window, widget->rect().center()), button);
}

} // namespace EditorMouse

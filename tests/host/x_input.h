#pragma once

#include <QPoint>
#include <QRect>
#include <QStringList>

class QWidget;

// Real input through the X server, as the writer's mouse and keyboard give it (xdotool), for tests that run in an
// X session of their own (tests/support/x-session.sh).
namespace XInput {

// Runs xdotool with these arguments and waits for it; false when it failed.
bool xdotool(const QStringList &args);
bool moveTo(QPoint global);
bool press();
bool release();
bool doubleClick();
// Keys or chords in xdotool's names, one after another ("ctrl+f", "Escape Escape").
bool key(const QString &keys);
bool type(const QString &text);
// Where the X server has the window now (root coordinates), also while the window manager moves or resizes it and
// before the program heard of it; an empty rectangle when xdotool fails.
QRect windowGeometry(const QWidget *window);
// Waits until the window is exposed, active and where the X server has it; false when it was not within 20 s.
bool waitUntilShown(const QWidget *window);
// Gives the window the keyboard focus through the window manager.
bool activate(QWidget *window);
// The state of the input method of the focused window: 0 none, 1 off, 2 on.
int inputMethodState();
bool inputMethodOn();

} // namespace XInput

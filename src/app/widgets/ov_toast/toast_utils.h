#pragma once

#include <QString>

class QLabel;
class QWidget;

// Toasts: one at a time, 15 px white text on a black box (padding 16 by 8, radius 8), centred, its bottom edge
// 120 px above the on-screen keyboard, in the toast layer of the root navigator. A long text wraps to the window's
// width and shows at most maxLines lines (fewer when the window is too low for them), the last one elided, so the
// toast never runs off the window. Core code reaches them through UiBridge::toast.
class ToastUtils final
{
public:
    static constexpr int shortMs = 2000;
    static constexpr int longMs = 4000;
    static constexpr int aboveKeyboard = 120;
    static constexpr int maxLines = 6;

    // Binds the toasts to the navigator of the context (the root navigator's page). Until then, and once that
    // navigator is gone, toasts are not shown.
    static void init(const QWidget *context);

    // A toast for 2 s; a new toast first removes the one on screen.
    static void show(const QString &text);
    // The same for 4 s.
    static void showLong(const QString &text);
    static void clearToast();

    // The toast on screen, or null.
    static QLabel *current();

private:
    static void present(const QString &text, int durationMs);

    ToastUtils() = delete;
};

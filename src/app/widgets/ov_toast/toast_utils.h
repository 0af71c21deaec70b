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

    // Notices stay until they are taken back (a chapter that cannot be saved): one line or more per key, white on
    // dark red, centred noticeBottomRoom above the window's bottom edge, below the toasts, letting the pointer
    // through. While a dialog or a sheet shows they keep clear of its card: below it, or above it where there is
    // no room below, cut to the lines that fit there. They are kept while no navigator shows them and come back on
    // the next one. Core code reaches them through UiBridge::showNotice.
    static constexpr int noticeBottomRoom = 16;
    static void showNotice(const QString &key, const QString &text);
    static void hideNotice(const QString &key);
    // The notices' box on screen, or null.
    static QLabel *notice();

    // The toast on screen, or null.
    static QLabel *current();

private:
    static void present(const QString &text, int durationMs);

    ToastUtils() = delete;
};

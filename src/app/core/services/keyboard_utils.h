#pragma once

#include <functional>

#include "core/utils/observable.h"

class QObject;

enum class KeyboardState
{
    hide,
    showSoftKeyboard,
    showIpadExternalKeyboard,
};

// The on-screen keyboard and the hardware keys held down. On the desktop the keyboard never covers the window,
// so state stays hide and height 0.
class KeyboardUtils final
{
public:
    static Observable<KeyboardState> &state();
    static Observable<qreal> &height();

    // After the privacy consent: notes the current bottom padding and follows window-metrics changes.
    static void init();
    // What a metrics change does once its frame is drawn: the navigation-bar height, the keyboard state (shown
    // from an inset of 50 on) and height.
    static void applyMetrics(qreal bottomPadding, qreal bottomInset);
    static bool isShow() { return state().value() != KeyboardState::hide; }

    // Moves the focus to the target (a widget) and asks for the on-screen keyboard. The widget layer installs how
    // focus is moved.
    static void showKeyboard(QObject *focusTarget = nullptr);
    static void setFocusMover(std::function<void(QObject *)> mover);

    // True while at least one hardware key is held down (tracked from init on).
    static bool isPhysicalKeyboard();

private:
    KeyboardUtils() = delete;
};

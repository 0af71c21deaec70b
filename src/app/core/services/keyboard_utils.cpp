/*
 * Turns window metrics into the navigation-bar height, keyboard state and keyboard height, and
 * tracks held hardware keys with an application-wide event filter. The first init() installs that
 * filter, so the application object must exist by then; later calls do nothing. Focus is moved by
 * a function set from outside, so this code needs no widgets.
 */
#include "core/services/keyboard_utils.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethod>
#include <QKeyEvent>
#include <QSet>
#include <QTimer>

#include "core/services/bar_utils.h"
#include "core/services/orientation_utils.h"
#include "core/services/ov_lifecycle_observer.h"

namespace {

// Follows key presses and releases anywhere in the application.
class HeldKeys final : public QObject
{
public:
    // One key event may pass here several times as Qt offers it to parent widgets; a set makes the
    // repeats harmless. Returning the base result lets the event go on to its receiver.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
            const auto *key = static_cast<QKeyEvent *>(event);
            // Auto-repeat can arrive as release and press pairs, which would make a held key look
            // released.
            if (!key->isAutoRepeat()) {
                const int code = key->key();
                if (event->type() == QEvent::KeyPress)
                    m_held.insert(code);
                else
                    m_held.remove(code);
            }
        } else if (event->type() == QEvent::ApplicationDeactivate) {
            // Keys released while another application is active are not reported here, so they
            // would stay held.
            m_held.clear();
        }
        return QObject::eventFilter(watched, event);
    }

    bool any() const { return !m_held.isEmpty(); }

private:
    QSet<int> m_held;
};

HeldKeys *&heldKeys()
{
    static HeldKeys *keys = nullptr;
    return keys;
}

std::function<void(QObject *)> &focusMover()
{
    static std::function<void(QObject *)> mover;
    return mover;
}

} // namespace

Observable<KeyboardState> &KeyboardUtils::state()
{
    static Observable<KeyboardState> value(KeyboardState::hide);
    return value;
}

Observable<qreal> &KeyboardUtils::height()
{
    static Observable<qreal> value(0);
    return value;
}

void KeyboardUtils::init()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    // A desktop window has no bottom padding.
    BarUtils::setNavBarHeight(0);
    if (auto *app = QCoreApplication::instance(); app && !heldKeys()) {
        heldKeys() = new HeldKeys;
        heldKeys()->setParent(app);
        app->installEventFilter(heldKeys());
    }
    OvLifecycleObserver::observe([](AppLifecycleState) {},
        [] {
            // The desktop reports no insets; apply them once the frame is drawn.
            if (auto *app = QCoreApplication::instance())
                QTimer::singleShot(0, app, [] { applyMetrics(0, 0); });
        });
}

void KeyboardUtils::applyMetrics(qreal bottomPadding, qreal bottomInset)
{
    BarUtils::notePadding(bottomPadding, OrientationUtils::orientation().value() == Orientation::landscape);
    // Padding 34 with inset 300 stores 334; without padding the inset is ignored and 0 is stored.
    BarUtils::setNavBarHeight(bottomPadding > 0 ? bottomPadding + bottomInset : 0);
    state().set(bottomInset >= 50 ? KeyboardState::showSoftKeyboard : KeyboardState::hide);
    // An inset of 30 leaves the state at hide yet is still published as the height.
    height().set(bottomInset);
}

void KeyboardUtils::showKeyboard(QObject *focusTarget)
{
    // Focus goes first, as the input method serves the focused object.
    if (focusTarget && focusMover())
        focusMover()(focusTarget);
    if (auto *im = QGuiApplication::inputMethod())
        im->show();
}

void KeyboardUtils::setFocusMover(std::function<void(QObject *)> mover)
{
    focusMover() = std::move(mover);
}

bool KeyboardUtils::isPhysicalKeyboard()
{
    return heldKeys() && heldKeys()->any();
}

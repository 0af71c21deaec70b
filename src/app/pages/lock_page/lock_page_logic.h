#pragma once

#include <QHash>
#include <QPointer>
#include <QSet>

#include "core/logic/logic_base.h"
#include "core/utils/observable.h"

#include "widgets/ov_navigator/ov_route.h"

class QKeyEvent;

// The state of one lock screen: the digits typed so far and whether the last complete code was wrong.
class LockPageLogic final : public LogicBase
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LockPageLogic)

public:
    static constexpr int checkDelayMs = 200;

    explicit LockPageLogic(QObject *parent = nullptr);

    Observable<QString> typed{QString()};
    Observable<bool> error{false};

    // The lock screen's layer: the only layer this logic ever closes.
    void setRoute(OvRoute *route) { m_route = route; }
    OvRoute *route() const { return m_route; }

    void pressKey(int digit);
    void clear();
    // Sees every key event of the program before the focused control. Digits of the main row and of the keypad
    // type on release; Delete, Backspace and Escape clear. A held key types once: auto-repeated events and a
    // release without a press this screen saw are ignored, and each press is counted once however many widgets
    // the event travels through. The keys the screen uses never reach the controls below it.
    bool keyboardHandler(QObject *watched, QEvent *event);
    // Closes the lock screen once, whoever asks first (the right code, "进入应用").
    void closeLockScreen();

    // The digit of a key (main row or keypad), or -1.
    static int digitOf(const QKeyEvent &event);
    static bool isClearingKey(int key);

protected:
    void onInit() override;
    void onClose() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<OvRoute> m_route;
    QSet<int> m_down;
    bool m_closing = false;
};

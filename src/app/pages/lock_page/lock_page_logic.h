#pragma once

#include <QHash>
#include <QPointer>
#include <QSet>

#include <qcoro/qcorotask.h>

#include "core/logic/logic_base.h"
#include "core/utils/observable.h"

#include "widgets/ov_navigator/ov_route.h"

class QKeyEvent;
class QTimer;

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

    // A digit of the code. Four digits are checked on the worker pool; keys pressed meanwhile are ignored. A
    // wrong code is emptied checkDelayMs later; a key pressed before that is typed and puts the emptying off
    // again, so only one is ever pending and nothing typed after it is lost.
    void pressKey(int digit);
    void clear();
    bool isChecking() const { return m_checking; }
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
    QCoro::Task<> check(QString code);
    void refuse();

    QPointer<OvRoute> m_route;
    QTimer *m_clearTimer;
    bool m_checking = false;
    QSet<int> m_down;
    bool m_closing = false;
};

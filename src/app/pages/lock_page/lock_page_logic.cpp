#include "pages/lock_page/lock_page_logic.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

#include "core/setting/setting_utils.h"
#include "core/utils/task_utils.h"
#include "pages/lock_page/lock_utils.h"
#include "widgets/ov_navigator/ov_navigator.h"
#include "widgets/ov_navigator/ov_route.h"

LockPageLogic::LockPageLogic(QObject *parent)
    : LogicBase(parent)
    , m_clearTimer(new QTimer(this))
{
    m_clearTimer->setSingleShot(true);
    m_clearTimer->setInterval(checkDelayMs);
    connect(m_clearTimer, &QTimer::timeout, this, [this] { typed.set(QString()); });
}

void LockPageLogic::onInit()
{
    qApp->installEventFilter(this);
    QTimer::singleShot(0, this, [this] {
        if (!m_closing && LockUtils::isApplying())
            LockUtils::onClickForgetPassword([this] { closeLockScreen(); });
    });
}

void LockPageLogic::onClose()
{
    qApp->removeEventFilter(this);
    LockUtils::closeForgetDialog();
}

bool LockPageLogic::eventFilter(QObject *watched, QEvent *event)
{
    return keyboardHandler(watched, event) || LogicBase::eventFilter(watched, event);
}

int LockPageLogic::digitOf(const QKeyEvent &event)
{
    // Qt gives the main row and the keypad the same key codes; the keypad adds its modifier. Both count.
    const int key = event.key();
    return key >= Qt::Key_0 && key <= Qt::Key_9 ? key - Qt::Key_0 : -1;
}

bool LockPageLogic::isClearingKey(int key)
{
    return key == Qt::Key_Delete || key == Qt::Key_Backspace || key == Qt::Key_Escape;
}

bool LockPageLogic::keyboardHandler(QObject *watched, QEvent *event)
{
    Q_UNUSED(watched);
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
        return false;
    // While a dialog of the lock stands above it, the keys are that dialog's (Escape closes it).
    if (m_closing || !m_route || m_route->isRemoved() || !m_route->navigator()
        || m_route->navigator()->topRoute() != m_route)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    const int digit = digitOf(*key);
    if (digit < 0 && !isClearingKey(key->key()))
        return false;
    if (type == QEvent::ShortcutOverride) {
        // Keeps the key from becoming a shortcut below; the press and the release still come here.
        event->accept();
        return true;
    }
    if (type == QEvent::KeyPress) {
        if (!key->isAutoRepeat())
            m_down.insert(key->key());
        return true;
    }
    // A release counts only for a press seen here, and only once: the same event offered again on its way up the
    // widget tree finds the key no longer down.
    if (key->isAutoRepeat() || !m_down.remove(key->key()))
        return true;
    if (digit >= 0)
        pressKey(digit);
    else
        clear();
    return true;
}

void LockPageLogic::pressKey(int digit)
{
    if (m_closing || m_checking)
        return;
    error.set(false);
    typed.set(typed.value() + QString::number(digit));
    if (typed.value().size() < LockUtils::passwordLength)
        return;
    if (typed.value().size() > LockUtils::passwordLength) {
        // Typed on after a wrong code, before it was emptied: still wrong.
        refuse();
        return;
    }
    m_clearTimer->stop();
    TaskUtils::fireAndForget(check(typed.value()), QStringLiteral("lock code check"));
}

QCoro::Task<> LockPageLogic::check(QString code)
{
    QPointer<LockPageLogic> self(this);
    m_checking = true;
    bool right = false;
    try {
        right = co_await LockUtils::matches(code);
    } catch (...) {
        if (self)
            self->m_checking = false;
        throw;
    }
    if (!self)
        co_return;
    m_checking = false;
    if (m_closing)
        co_return;
    if (!right) {
        refuse();
        co_return;
    }
    m_closing = true;
    if (LockUtils::isApplying())
        TaskUtils::fireAndForget(
            SettingUtils::lockApplyCloseTime().setValue(-1), QStringLiteral("lock request withdrawal"));
    QTimer::singleShot(checkDelayMs, this, [self] {
        if (self && self->m_route && !self->m_route->isRemoved() && self->m_route->navigator())
            self->m_route->navigator()->removeRoute(self->m_route);
    });
}

void LockPageLogic::refuse()
{
    error.set(true);
    m_clearTimer->start();
}

void LockPageLogic::clear()
{
    if (m_checking)
        return;
    m_clearTimer->stop();
    error.set(false);
    typed.set(QString());
}

void LockPageLogic::closeLockScreen()
{
    m_closing = true;
    if (m_route && !m_route->isRemoved() && m_route->navigator())
        m_route->navigator()->removeRoute(m_route);
}

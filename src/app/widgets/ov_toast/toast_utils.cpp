#include "widgets/ov_toast/toast_utils.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QTimer>

#include "core/services/keyboard_utils.h"
#include "widgets/ov_navigator/ov_navigator.h"
#include "widgets/ov_theme/ov_font_utils.h"

namespace {

constexpr int sideRoom = 32;

// The toast box: a plain-text label on a rounded black background.
class ToastLabel final : public QLabel
{
public:
    explicit ToastLabel(const QString &text)
    {
        setObjectName(QStringLiteral("ovToast"));
        setTextFormat(Qt::PlainText);
        setText(text);
        setWordWrap(true);
        setAlignment(Qt::AlignCenter);
        setFont(OvFontUtils::px(15));
        setContentsMargins(16, 8, 16, 8);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        QPalette p = palette();
        p.setColor(QPalette::WindowText, Qt::white);
        setPalette(p);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawRoundedRect(QRectF(rect()), 8, 8);
        p.end();
        QLabel::paintEvent(event);
    }
};

// Lives in the navigator: owns the timer and keeps the toast placed when the window changes size.
class ToastHost final : public QObject
{
public:
    explicit ToastHost(OvNavigator *navigator)
        : QObject(navigator)
        , m_navigator(navigator)
        , m_timer(new QTimer(this))
    {
        m_timer->setSingleShot(true);
        connect(m_timer, &QTimer::timeout, this, &ToastHost::clear);
        navigator->installEventFilter(this);
    }

    void show(const QString &text, int durationMs)
    {
        clear();
        auto *toast = new ToastLabel(text);
        m_toast = toast;
        m_navigator->addOverlay(toast, OvOverlayLayer::Toast);
        place();
        toast->show();
        m_timer->start(durationMs);
    }

    void clear()
    {
        m_timer->stop();
        if (m_toast) {
            m_toast->hide();
            m_toast->deleteLater();
            m_toast = nullptr;
        }
    }

    QLabel *toast() const { return m_toast; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_navigator && event->type() == QEvent::Resize)
            place();
        return QObject::eventFilter(watched, event);
    }

private:
    void place()
    {
        if (!m_toast)
            return;
        const QSize window = m_navigator->size();
        const int most = std::max(60, window.width() - 2 * sideRoom);
        QSize hint = m_toast->sizeHint();
        if (hint.width() > most)
            hint = QSize(most, m_toast->heightForWidth(most));
        const int bottom = window.height() - int(KeyboardUtils::height().value()) - ToastUtils::aboveKeyboard;
        m_toast->setGeometry((window.width() - hint.width()) / 2, bottom - hint.height(), hint.width(), hint.height());
    }

    OvNavigator *m_navigator;
    QTimer *m_timer;
    QPointer<QLabel> m_toast;
};

QPointer<ToastHost> &host()
{
    static QPointer<ToastHost> h;
    return h;
}

} // namespace

void ToastUtils::init(const QWidget *context)
{
    OvNavigator *nav = OvNavigator::of(context);
    if (!nav) {
        host() = nullptr;
        return;
    }
    if (host() && host()->parent() == nav)
        return;
    host() = new ToastHost(nav);
}

void ToastUtils::show(const QString &text)
{
    present(text, shortMs);
}

void ToastUtils::showLong(const QString &text)
{
    present(text, longMs);
}

void ToastUtils::clearToast()
{
    if (host())
        host()->clear();
}

QLabel *ToastUtils::current()
{
    return host() ? host()->toast() : nullptr;
}

void ToastUtils::present(const QString &text, int durationMs)
{
    // A toast that cannot be shown is simply not shown.
    if (host())
        host()->show(text, durationMs);
}

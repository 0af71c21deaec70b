#include "widgets/ov_toast/toast_utils.h"

#include <cmath>

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QTextLayout>
#include <QTimer>

#include "core/services/keyboard_utils.h"
#include "widgets/ov_navigator/ov_navigator.h"
#include "widgets/ov_theme/ov_font_utils.h"

namespace {

constexpr int sideRoom = 32;
// Room kept free above a toast, so that even the tallest one leaves the window's top edge visible.
constexpr int topRoom = 32;
constexpr QMargins padding(16, 8, 16, 8);

// The toast box: plain text on a rounded black background, wrapped to the room it is given and cut to at most
// ToastUtils::maxLines lines, the last one ending in an ellipsis when text remains. text() keeps the whole text.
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
        setContentsMargins(padding);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        QPalette p = palette();
        p.setColor(QPalette::WindowText, Qt::white);
        setPalette(p);
    }

    // Lays the text out for a box at most `width` wide and `height` high and returns the box's size.
    QSize fit(int width, int height)
    {
        const QFontMetricsF metrics(font());
        const qreal textWidth = qMax<qreal>(1, width - padding.left() - padding.right());
        const int room = int((height - padding.top() - padding.bottom()) / metrics.lineSpacing());
        const int most = qBound(1, room, ToastUtils::maxLines);
        QString shown = text().trimmed();
        shown.replace(u'\n', QChar::LineSeparator);
        QTextLayout layout(shown, font());
        QTextOption option(Qt::AlignHCenter);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        m_lines.clear();
        qreal widest = 0;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(textWidth);
            if (m_lines.size() == most - 1) {
                // The last line that may be shown takes all that is left, cut with an ellipsis.
                QString rest = shown.mid(line.textStart());
                rest.replace(QChar::LineSeparator, u' ');
                m_lines << metrics.elidedText(rest, Qt::ElideRight, textWidth);
                widest = qMax(widest, metrics.horizontalAdvance(m_lines.last()));
                break;
            }
            m_lines << shown.mid(line.textStart(), line.textLength()).remove(QChar::LineSeparator);
            widest = qMax(widest, line.naturalTextWidth());
        }
        layout.endLayout();
        const int lines = int(qMax<qsizetype>(1, m_lines.size()));
        return QSize(int(std::ceil(qMin(widest, textWidth))) + padding.left() + padding.right(),
            int(std::ceil(lines * metrics.lineSpacing())) + padding.top() + padding.bottom());
    }

    const QStringList &shownLines() const { return m_lines; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawRoundedRect(QRectF(rect()), 8, 8);
        p.setPen(palette().color(QPalette::WindowText));
        p.setFont(font());
        const QFontMetricsF metrics(font());
        const QRectF area = QRectF(rect()).marginsRemoved(QMarginsF(padding));
        qreal y = area.top();
        for (const QString &line : m_lines) {
            p.drawText(QRectF(area.left(), y, area.width(), metrics.lineSpacing()), Qt::AlignCenter, line);
            y += metrics.lineSpacing();
        }
    }

private:
    QStringList m_lines;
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
        const int bottom = window.height() - int(KeyboardUtils::height().value()) - ToastUtils::aboveKeyboard;
        const QSize size = m_toast->fit(most, bottom - topRoom);
        m_toast->setGeometry((window.width() - size.width()) / 2, bottom - size.height(), size.width(), size.height());
        m_toast->update();
    }

    OvNavigator *m_navigator;
    QTimer *m_timer;
    QPointer<ToastLabel> m_toast;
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

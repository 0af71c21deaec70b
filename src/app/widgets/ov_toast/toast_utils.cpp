#include "widgets/ov_toast/toast_utils.h"

#include <cmath>

#include <QEvent>
#include <QLabel>
#include <QMap>
#include <QPainter>
#include <QPointer>
#include <QTextLayout>
#include <QTimer>

#include "core/services/keyboard_utils.h"
#include "widgets/ov_dialog/ov_dialog.h"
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
    ToastLabel(const QString &text, const QString &name, QColor background)
        : m_background(background)
    {
        setObjectName(name);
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
        p.setBrush(m_background);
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
    QColor m_background;
    QStringList m_lines;
};

// White text on it stands at 6.5:1.
const QColor noticeBackground(0xB3, 0x26, 0x1E);
// Kept free between the notice and a dialog's card.
constexpr int cardRoom = 4;

// Where the cards of the floating layers on screen (a dialog's card, a sheet) lie in the navigator, united; empty
// while none shows.
QRect floatingCards(const OvNavigator *navigator)
{
    QRect cards;
    for (const OvRoute *route : navigator->routes()) {
        QWidget *content = route->content();
        if (route->kind() == OvRouteKind::Page || route->isRemoved() || !route->isVisible() || !content
            || !content->isVisible())
            continue;
        QRect card(content->mapTo(navigator, QPoint(0, 0)), content->size());
        // A centred dialog's card lies inside its margins.
        if (const auto *dialog = content->findChild<const OvDialog *>(); dialog && !dialog->cardGeometry().isEmpty())
            card = QRect(dialog->mapTo(navigator, dialog->cardGeometry().topLeft()), dialog->cardGeometry().size());
        cards |= card;
    }
    return cards;
}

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
        // The notice keeps clear of the dialogs' cards, wherever they come, go or grow.
        connect(navigator, &OvNavigator::routePushed, this, [this](OvRoute *route) {
            route->installEventFilter(this);
            if (route->content())
                route->content()->installEventFilter(this);
            place();
        });
        connect(navigator, &OvNavigator::routeRemoved, this, &ToastHost::place);
    }

    void show(const QString &text, int durationMs)
    {
        clear();
        auto *toast = new ToastLabel(text, QStringLiteral("ovToast"), Qt::black);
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

    // The notices' box, below the toasts; none for an empty text.
    void setNotice(const QString &text)
    {
        if (text.isEmpty()) {
            if (m_notice) {
                m_notice->hide();
                m_notice->deleteLater();
                m_notice = nullptr;
            }
            return;
        }
        if (!m_notice) {
            m_notice = new ToastLabel(text, QStringLiteral("ovNotice"), noticeBackground);
            m_navigator->addOverlay(m_notice, OvOverlayLayer::Toast);
        }
        m_notice->setText(text);
        place();
        m_notice->show();
    }

    QLabel *notice() const { return m_notice; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Resize:
        case QEvent::Move:
        case QEvent::Show:
        case QEvent::Hide:
            if (watched == m_navigator || m_notice)
                place();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void place()
    {
        const QSize window = m_navigator->size();
        const int most = std::max(60, window.width() - 2 * sideRoom);
        if (m_notice)
            placeNotice(window, most);
        if (!m_toast)
            return;
        const int bottom = window.height() - int(KeyboardUtils::height().value()) - ToastUtils::aboveKeyboard;
        const QSize size = m_toast->fit(most, bottom - topRoom);
        m_toast->setGeometry((window.width() - size.width()) / 2, bottom - size.height(), size.width(), size.height());
        m_toast->update();
    }

    // Near the bottom edge; while a dialog or a sheet shows, in the room below its card, else above it, with as
    // many lines as fit there, so the notice never lies over the card's buttons. Only where neither has room for a
    // line (a layer that fills the window) one line stands at the top edge, over the card's title.
    void placeNotice(QSize window, int most)
    {
        const QRect cards = floatingCards(m_navigator);
        const int bottomEdge = window.height() - ToastUtils::noticeBottomRoom;
        int top = 0;
        int bottom = bottomEdge;
        bool fromTop = false;
        if (!cards.isEmpty()) {
            const int line = m_notice->fit(most, 0).height();
            const int below = cards.bottom() + 1 + cardRoom;
            if (window.height() - below >= line) {
                top = below;
                // The room kept under it gives way first.
                bottom = std::max(bottomEdge, below + line);
            } else {
                fromTop = true;
                top = cardRoom;
                bottom = std::max(cards.top() - cardRoom, top + line);
            }
        }
        const int room = std::min(window.height() / 3, bottom - top);
        const QSize size = m_notice->fit(most, room);
        const int y = fromTop ? top : bottom - size.height();
        m_notice->setGeometry((window.width() - size.width()) / 2, y, size.width(), size.height());
        m_notice->update();
    }

    OvNavigator *m_navigator;
    QTimer *m_timer;
    QPointer<ToastLabel> m_toast;
    QPointer<ToastLabel> m_notice;
};

QMap<QString, QString> &notices()
{
    static QMap<QString, QString> s_notices;
    return s_notices;
}

QString noticeText()
{
    return QStringList(notices().values()).join(QLatin1Char('\n'));
}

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
    host()->setNotice(noticeText());
}

void ToastUtils::showNotice(const QString &key, const QString &text)
{
    notices().insert(key, text);
    if (host())
        host()->setNotice(noticeText());
}

void ToastUtils::hideNotice(const QString &key)
{
    if (notices().remove(key) && host())
        host()->setNotice(noticeText());
}

QLabel *ToastUtils::notice()
{
    return host() ? host()->notice() : nullptr;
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

/*
 * Shows a text bubble near a target widget after the pointer has rested on it for a while. An
 * event filter on the target starts a single-shot timer on Enter; its timeout calls showNow, which
 * creates the bubble in the navigator's tooltip layer and places it. Leave, a press or hiding the
 * target ends both the wait and the bubble. The bubble exists only between showNow and hide.
 */
#include "widgets/ov_tooltip/ov_tooltip.h"

#include <cmath>

#include <QEvent>
#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include "widgets/ov_navigator/ov_navigator.h"
#include "widgets/ov_theme/ov_font_utils.h"

namespace {

// The box itself. With a line height of zero or less QLabel measures and draws the text; otherwise
// sizeHint and paintEvent do so line by line and must agree on pitch and padding.
class TooltipBubble final : public QLabel
{
public:
    TooltipBubble(const QString &text, const OvTooltipStyle &style)
        : m_style(style)
    {
        setTextFormat(Qt::PlainText);
        setText(text);
        setFont(OvFontUtils::scaled(style.fontSize));
        setAlignment(Qt::AlignCenter);
        setContentsMargins(style.padding);
        setMinimumHeight(24);
        // Without this, a bubble appearing under the pointer would take the hover from the target,
        // and the resulting Leave would hide it again.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        QPalette p = palette();
        p.setColor(QPalette::WindowText, Qt::white);
        setPalette(p);
        setObjectName(QStringLiteral("ovTooltip"));
    }

    QSize sizeHint() const override
    {
        if (m_style.lineHeight <= 0)
            return QLabel::sizeHint();
        const QStringList lines = text().split(QLatin1Char('\n'));
        const QFontMetricsF metrics(font());
        qreal widest = 0;
        for (const QString &line : lines)
            widest = std::max(widest, metrics.horizontalAdvance(line));
        const QMargins m = m_style.padding;
        // With a 12 px font and a line height of 1.5 the pitch is 18, so three lines take 54 px
        // plus the vertical padding.
        return QSize(int(std::ceil(widest)) + m.left() + m.right(),
            int(std::ceil(lines.size() * pitch())) + m.top() + m.bottom());
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 179)); // black at opacity 0.7
        p.drawRoundedRect(QRectF(rect()), 5, 5);
        if (m_style.lineHeight <= 0) {
            // The painter has to end first, since QLabel opens its own on the same widget.
            p.end();
            QLabel::paintEvent(event);
            return;
        }
        // Each line centred in its own pitch, left-aligned.
        p.setPen(Qt::white);
        p.setFont(font());
        const QStringList lines = text().split(QLatin1Char('\n'));
        const QMargins m = m_style.padding;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QRectF line(m.left(), m.top() + i * pitch(), width() - m.left() - m.right(), pitch());
            p.drawText(line, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, lines.at(i));
        }
    }

private:
    qreal pitch() const { return OvFontUtils::pixelSizeOf(font()) * m_style.lineHeight; }

    OvTooltipStyle m_style;
};

} // namespace

OvTooltip::OvTooltip(QWidget *target, const QString &text, int verticalOffset)
    : QObject(target)
    , m_target(target)
    , m_text(text)
    , m_offset(verticalOffset)
    , m_wait(new QTimer(this))
{
    m_wait->setSingleShot(true);
    m_wait->setInterval(waitMs);
    connect(m_wait, &QTimer::timeout, this, &OvTooltip::showNow);
    target->installEventFilter(this);
}

OvTooltip::~OvTooltip()
{
    // The bubble is not a child of this object, so it has to be removed here. The timer is a child
    // and still exists at this point.
    hide();
}

void OvTooltip::setText(const QString &text)
{
    // A wait in progress picks up the new text, as showNow reads it when the timer fires.
    m_text = text;
    if (m_bubble) {
        if (text.isEmpty()) {
            hide();
        } else {
            m_bubble->setText(text);
            place();
        }
    }
}

void OvTooltip::setWaitMs(int ms)
{
    m_wait->setInterval(ms);
}

void OvTooltip::setStyle(const OvTooltipStyle &style)
{
    m_style = style;
    // The bubble copies the style when it is created, so the old one is dropped and the next
    // showNow builds another.
    hide();
}

void OvTooltip::showNow()
{
    // Stops a pending wait when showNow is called directly, so that it does not fire a second
    // time.
    m_wait->stop();
    if (m_text.isEmpty() || !m_target->isVisible())
        return;
    OvNavigator *nav = OvNavigator::of(m_target);
    if (!nav)
        return;
    if (!m_bubble) {
        auto *bubble = new TooltipBubble(m_text, m_style);
        m_bubble = bubble;
        nav->addOverlay(bubble, OvOverlayLayer::Tooltip);
    }
    place();
    m_bubble->show();
}

void OvTooltip::hide()
{
    m_wait->stop();
    if (m_bubble) {
        m_bubble->hide();
        m_bubble->deleteLater();
        m_bubble = nullptr;
    }
}

void OvTooltip::place()
{
    QWidget *layer = m_bubble ? m_bubble->parentWidget() : nullptr;
    if (!layer)
        return;
    m_bubble->adjustSize();
    const QSize size = m_bubble->size();
    const QPoint centre = m_target->mapTo(layer, m_target->rect().center());
    int x = centre.x() - size.width() / 2;
    // Keeps the bubble within the layer's width: in a layer 800 px wide, a 100 px bubble centred
    // on 780 would start at 730 and is moved to 700. The inner max keeps the upper bound from
    // going below zero when the bubble is wider than the layer; the bubble then starts at 0.
    x = std::clamp(x, 0, std::max(0, layer->width() - size.width()));
    m_bubble->move(x, centre.y() + m_offset);
}

bool OvTooltip::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_target) {
        switch (event->type()) {
        case QEvent::Enter:
            m_wait->start();
            break;
        case QEvent::Leave:
        case QEvent::MouseButtonPress:
        case QEvent::Hide:
            hide();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

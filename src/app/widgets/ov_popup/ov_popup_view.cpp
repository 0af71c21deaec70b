/*
 * Hosts a child widget in a rounded, shadowed card and keeps it placed relative to an anchor
 * point. The widget is larger than the visible card by the shadow margin on each side, so sizes
 * and positions are converted between the two. Layout requests, showing, reparenting and parent
 * resizes lead to relayout(), while an event filter watches for presses outside the card and
 * dismisses the pop-up through PopupUtils.
 */
#include "widgets/ov_popup/ov_popup_view.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "core/services/bar_utils.h"
#include "widgets/ov_popup/popup_utils.h"
#include "widgets/ov_theme/ov_paint.h"

namespace {

constexpr int cardRadius = 5;
constexpr qreal cardElevation = 5;
constexpr int verticalPadding = 5;
// How far inside the window's right and bottom edges a card ends at the least.
constexpr int windowRoom = 6;

} // namespace

OvPopupView::OvPopupView(QPoint position, std::function<void()> onDismiss, QWidget *child, QWidget *parent)
    : OvStatelessView(parent)
    , m_position(position)
    , m_onDismiss(std::move(onDismiss))
    , m_child(child)
{
    setAttribute(Qt::WA_TranslucentBackground);
    // Installed on the application, the filter sees events meant for other widgets too; both the
    // outside presses and the parent's resizes reach eventFilter() this way.
    qApp->installEventFilter(this);
}

OvPopupView::~OvPopupView()
{
    qApp->removeEventFilter(this);
}

QWidget *OvPopupView::onBuild()
{
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(
        shadowMargin, shadowMargin + verticalPadding, shadowMargin, shadowMargin + verticalPadding);
    layout->setSpacing(0);
    if (m_child)
        layout->addWidget(m_child);
    return box;
}

QPoint OvPopupView::place(QPoint anchor, QSize card, QSize window, int navBarHeight)
{
    const int w = card.width();
    const int h = card.height();
    const int bottom = window.height() - navBarHeight - windowRoom;
    // In a window 400 px high without a navigation bar, bottom is 394: a 100 px card anchored at y
    // 300 would reach 400 and goes to 294, while one anchored at y 200 goes to 201.
    const int top = anchor.y() + h > bottom ? bottom - h : anchor.y() + 1;
    const int left = anchor.x() + w > window.width() - windowRoom ? window.width() - windowRoom - w : anchor.x() + 1;
    return {left, top};
}

QRect OvPopupView::cardGeometry() const
{
    return geometry().adjusted(shadowMargin, shadowMargin, -shadowMargin, -shadowMargin);
}

void OvPopupView::relayout()
{
    QWidget *window = parentWidget();
    if (!window || m_placing)
        return;
    // Setting the geometry can bring further events back into this method; the flag ends such a
    // nested call at once.
    m_placing = true;
    // The size hint includes the shadow on both sides. Expanding it first keeps the card's size
    // from going negative when the hint is smaller than the margins.
    QSize card
        = sizeHint().expandedTo(QSize(2 * shadowMargin, 2 * shadowMargin)) - QSize(2 * shadowMargin, 2 * shadowMargin);
    // A card as wide as its content asks for, but no wider than the window leaves room for.
    card.setWidth(qMin(card.width(), qMax(0, window->width() - 2 * windowRoom)));
    const QSize outer = card + QSize(2 * shadowMargin, 2 * shadowMargin);
    const QPoint at = place(m_position, card, window->size(), int(BarUtils::getNavBarHeight()));
    setGeometry(QRect(at - QPoint(shadowMargin, shadowMargin), outer));
    m_placing = false;
}

bool OvPopupView::event(QEvent *event)
{
    const bool handled = OvStatelessView::event(event);
    switch (event->type()) {
    case QEvent::LayoutRequest:
    case QEvent::Show:
    case QEvent::ParentChange:
        relayout();
        break;
    default:
        break;
    }
    return handled;
}

bool OvPopupView::eventFilter(QObject *watched, QEvent *event)
{
    // Qt can deliver one press to the window and then to a widget, so the filter may see it twice.
    // After the first dismissal current() no longer matches, and the callback runs once.
    if (event->type() == QEvent::MouseButtonPress && isVisible() && PopupUtils::current() == this) {
        const QPointF global = static_cast<QMouseEvent *>(event)->globalPosition();
        const QRect card(
            mapToGlobal(QPoint(shadowMargin, shadowMargin)), size() - QSize(2 * shadowMargin, 2 * shadowMargin));
        if (!card.contains(global.toPoint())) {
            const auto onDismiss = m_onDismiss;
            PopupUtils::dismiss();
            if (onDismiss)
                onDismiss();
        }
    } else if (event->type() == QEvent::Resize && watched == parentWidget()) {
        relayout();
    }
    return false;
}

void OvPopupView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(rect()).adjusted(shadowMargin, shadowMargin, -shadowMargin, -shadowMargin);
    OvPaint::drawShadow(p, card, cardRadius, cardElevation);
    p.setPen(Qt::NoPen);
    p.setBrush(colors().cardFF);
    p.drawRoundedRect(card, cardRadius, cardRadius);
}

/*
 * Implements one layer of the stack: it places its content by kind, paints backdrop and barrier
 * beneath it, and turns presses outside the content into close requests. The route does not take
 * itself off the stack; barrierPressed() asks the navigator's maybePop(), which comes back to
 * willPop() for the guards. Geometry set by the navigator arrives as a resize, and that is what
 * triggers the layout.
 */
#include "widgets/ov_navigator/ov_route.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

#include "widgets/ov_navigator/ov_navigator.h"

OvRoute::OvRoute(OvRouteKind kind, QWidget *content, const OvRouteOptions &options)
    : m_kind(kind)
    , m_content(content)
    , m_options(options)
{
    setAttribute(Qt::WA_NoMousePropagation);
    // Keeps Tab and clicks from focusing the route; the navigator can still focus it, since
    // setFocus() works whatever the policy.
    setFocusPolicy(Qt::NoFocus);
    if (content) {
        content->setParent(this);
        content->show();
        if (kind == OvRouteKind::BlurPopup)
            content->installEventFilter(this);
    }
}

OvRoute::~OvRoute() = default;

QColor OvRoute::barrierColor() const
{
    // Any valid colour wins over the kind's own, even a fully transparent one.
    if (m_options.barrierColor.isValid())
        return m_options.barrierColor;
    switch (m_kind) {
    case OvRouteKind::Page:
        return Qt::transparent;
    case OvRouteKind::BottomSheet:
        return QColor::fromRgba(0x60000000);
    case OvRouteKind::CenterDialog:
    case OvRouteKind::BlurPopup:
        return QColor::fromRgba(0x80000000);
    }
    return Qt::transparent;
}

// Null until the route has been pushed, as the navigator is simply the parent widget.
OvNavigator *OvRoute::navigator() const
{
    return qobject_cast<OvNavigator *>(parentWidget());
}

void OvRoute::addWillPop(QObject *owner, WillPop guard)
{
    m_guards.append(Guard{owner, std::move(guard)});
}

bool OvRoute::willPop() const
{
    // Guards run in the order they were added, and the first refusal ends the round. An entry
    // whose owner is gone or whose function is empty is passed over.
    for (const Guard &g : m_guards) {
        if (g.owner && g.guard && !g.guard())
            return false;
    }
    return true;
}

void OvRoute::setBackdrop(const QImage &image)
{
    m_backdrop = image;
    update();
}

void OvRoute::layoutContent()
{
    if (!m_content)
        return;
    const QRect r = rect();
    switch (m_kind) {
    case OvRouteKind::Page:
    case OvRouteKind::BlurPopup:
        m_content->setGeometry(r);
        return;
    case OvRouteKind::CenterDialog: {
        // An invalid hint of -1 ends up as 0, and the route's size is the upper limit. The width
        // is fixed first because wrapped content derives its height from it. In an 800 by 600
        // route, a 400 by 300 dialog without height-for-width lands at 200, 150.
        const QSize hint = m_content->sizeHint().expandedTo(m_content->minimumSizeHint());
        const int w = std::min(std::max(hint.width(), 0), r.width());
        int h = m_content->hasHeightForWidth() ? m_content->heightForWidth(w) : hint.height();
        h = std::min(std::max(h, 0), r.height());
        m_content->setGeometry(QRect(r.x() + (r.width() - w) / 2, r.y() + (r.height() - h) / 2, w, h));
        return;
    }
    case OvRouteKind::BottomSheet: {
        const int w = r.width();
        // Multiplied before dividing to keep integer precision: a route 800 high allows a sheet of
        // 450.
        const int most = m_options.scrollControlled ? r.height() : r.height() * 9 / 16;
        int h = m_content->hasHeightForWidth() ? m_content->heightForWidth(w) : m_content->sizeHint().height();
        h = std::min(std::max(h, 0), most);
        // QRect::bottom() is the last row inside the rectangle, hence the + 1. With a height of
        // 800 and a sheet of 450, the top is 799 + 1 - 450 = 350.
        m_content->setGeometry(QRect(r.x(), r.bottom() + 1 - h, w, h));
        return;
    }
    }
}

void OvRoute::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutContent();
}

void OvRoute::paintEvent(QPaintEvent *)
{
    if (m_kind == OvRouteKind::Page)
        return;
    QPainter p(this);
    // Stretched to the current size, so after a resize the old snapshot still fills the route. The
    // barrier colour is laid over it.
    if (!m_backdrop.isNull())
        p.drawImage(rect(), m_backdrop);
    p.fillRect(rect(), barrierColor());
}

void OvRoute::mousePressEvent(QMouseEvent *event)
{
    // A press the content let through (a label ignores presses) is still a press on the content.
    event->accept();
    const bool onContent = m_content && m_content->geometry().contains(event->position().toPoint());
    if (m_kind != OvRouteKind::Page && !onContent)
        barrierPressed();
}

bool OvRoute::eventFilter(QObject *watched, QEvent *event)
{
    // A blurred pop-up's content covers the route; a press on its own background, not on anything in it, is a
    // press on the barrier.
    if (watched == m_content && event->type() == QEvent::MouseButtonPress
        && !m_content->childAt(static_cast<QMouseEvent *>(event)->position().toPoint())) {
        barrierPressed();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void OvRoute::barrierPressed()
{
    // A removed route lives on until its deferred deletion and may still receive a press.
    if (!m_options.dismissible || m_removed)
        return;
    if (OvNavigator *nav = navigator())
        nav->maybePop(this);
}

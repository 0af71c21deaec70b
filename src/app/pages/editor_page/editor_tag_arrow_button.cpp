/*
 * Draws the chevron and opens the list of tabs on release, not on press. Press and release work as
 * a pair: the press notes whether a list was still alive, and the release then skips opening a new
 * one.
 */
#include "pages/editor_page/editor_tag_arrow_button.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "pages/editor_page/editor_tag_arrow_popup.h"
#include "widgets/ov_navigator/ov_navigator.h"
#include "widgets/ov_popup/ov_popup_view.h"
#include "widgets/ov_popup/popup_utils.h"

EditorTagArrowButton::EditorTagArrowButton(Look look, QWidget *parent)
    : QWidget(parent)
    , m_look(std::move(look))
{
    setObjectName(QStringLiteral("editorTabArrow"));
    setFixedSize(m_look.size, m_look.size);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
}

void EditorTagArrowButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (underMouse() && m_look.hoverColor) {
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 6, 6);
        p.fillPath(path, m_look.hoverColor());
    }
    const QPointF c = QRectF(rect()).center();
    const qreal half = m_look.arrow / 2;
    p.setPen(QPen(m_look.color ? m_look.color() : QColor(Qt::black), 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // An arrow of 10 gives points at (-5, -2.5), (0, 2.5) and (5, -2.5) around the centre.
    p.drawPolyline(
        QList<QPointF>{c + QPointF(-half, -half / 2), c + QPointF(0, half / 2), c + QPointF(half, -half / 2)});
}

void EditorTagArrowButton::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    // The pop-up's outside-press rule has hidden it before this press arrives; it is deleted only later.
    m_pressClosedPopup = !m_popup.isNull();
    if (m_popup && PopupUtils::current() == m_popup)
        PopupUtils::dismiss();
}

void EditorTagArrowButton::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // The flag is cleared before the checks, so a release outside the button cannot leave it set
    // for the next tap.
    const bool closing = m_pressClosedPopup;
    m_pressClosedPopup = false;
    if (closing || event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        return;
    const OvNavigator *navigator = OvNavigator::of(this);
    const QPoint local = event->position().toPoint();
    // The pop-up expects navigator coordinates. When it is refused, m_popup becomes null and the
    // next press starts afresh.
    m_popup = EditorTagArrowPopup::show(this, navigator ? navigator->mapFromGlobal(mapToGlobal(local)) : local);
}

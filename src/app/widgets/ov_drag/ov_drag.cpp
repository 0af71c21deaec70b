/*
 * Turns the drags of an OvDragSource into resize deltas and keeps a covering layer up while a drag
 * runs. The source's start signal puts the layer up, its moves are passed on as dragUpdated, and
 * its end takes the layer down. The layer lives in one program-wide slot that the static methods
 * share, so a handle can replace or remove a layer that another one showed.
 */
#include "widgets/ov_drag/ov_drag.h"

#include <QEvent>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "widgets/ov_drag/ov_drag_source.h"
#include "widgets/ov_navigator/ov_navigator.h"

namespace {

// Covers its parent, shows the resize cursor, takes every pointer event and goes away when clicked.
class ResizeOverlay final : public QWidget
{
public:
    explicit ResizeOverlay(QWidget *parent)
        : QWidget(parent)
    {
        setCursor(Qt::SplitHCursor);
        setAttribute(Qt::WA_NoMousePropagation);
        // The layer is in no layout, so it watches its parent's resizes to keep covering it.
        parent->installEventFilter(this);
        setGeometry(parent->rect());
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == parentWidget() && event->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        return QWidget::eventFilter(watched, event);
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        event->accept();
        OvDrag::removeOverlayEntry();
    }
};

// A QPointer, so the slot empties itself when the layer is destroyed along with its parent.
QPointer<QWidget> &overlaySlot()
{
    static QPointer<QWidget> overlay;
    return overlay;
}

} // namespace

OvDrag::OvDrag(QWidget *child, QWidget *parent)
    : QWidget(parent)
{
    setCursor(Qt::SplitHCursor);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (child)
        layout->addWidget(child);
    m_source = new OvDragSource(this, [] { return OvDragData{QStringLiteral("ov_drag_resize"), {}}; });
    // An empty builder replaces the default picture: resizing has no item to float under the
    // pointer.
    m_source->setProxyBuilder({});
    // The pressed widget keeps the mouse grab while the button is down, so the moves still reach
    // the source although the layer now lies on top.
    connect(m_source, &OvDragSource::dragStarted, this, [this] { showOverlayEntry(this); });
    connect(m_source, &OvDragSource::dragMoved, this, [this](const QPointF &delta) { Q_EMIT dragUpdated(delta); });
    connect(m_source, &OvDragSource::dragEnded, this, [] { removeOverlayEntry(); });
    connect(m_source, &OvDragSource::doubleClicked, this, &OvDrag::doubleTapped);
}

void OvDrag::showOverlayEntry(const QWidget *context)
{
    removeOverlayEntry();
    OvNavigator *navigator = OvNavigator::of(context);
    QWidget *layer = navigator ? static_cast<QWidget *>(navigator) : context->window();
    auto *overlay = new ResizeOverlay(layer);
    if (navigator)
        navigator->addOverlay(overlay, OvOverlayLayer::Drag);
    overlay->setGeometry(layer->rect());
    overlay->show();
    overlay->raise();
    overlaySlot() = overlay;
}

void OvDrag::removeOverlayEntry()
{
    if (QWidget *overlay = overlaySlot()) {
        // The slot is emptied before the layer goes, and deletion waits for the event loop: the
        // call may come from the layer's own mousePressEvent, which must return before its object
        // is destroyed.
        overlaySlot() = nullptr;
        overlay->hide();
        overlay->deleteLater();
    }
}

QWidget *OvDrag::overlayEntry()
{
    return overlaySlot();
}

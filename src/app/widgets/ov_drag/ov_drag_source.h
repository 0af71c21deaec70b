#pragma once

#include <functional>

#include <QObject>
#include <QPoint>
#include <QPointer>

#include "widgets/ov_drag/ov_drag_data.h"

class QWidget;

// Makes a widget start in-window drags (OvDragController): pressing on it, or on its handle, and moving further
// than the platform's start distance starts one. Lives as a child of the widget; presses on the handle's child
// widgets count too.
class OvDragSource final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OvDragSource)

public:
    using DataBuilder = std::function<OvDragData()>;
    // The floating feedback; null for none. By default a picture of the source.
    using ProxyBuilder = std::function<QWidget *(QWidget *source)>;

    explicit OvDragSource(QWidget *source, DataBuilder data, QWidget *handle = nullptr);

    void setProxyBuilder(ProxyBuilder builder) { m_proxyBuilder = std::move(builder); }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isDragging() const { return m_dragging; }

    // A translucent picture of the widget, the default feedback.
    static QWidget *pictureOf(QWidget *source);

Q_SIGNALS:
    void dragStarted();
    // The pointer moved by delta since the last update.
    void dragMoved(const QPointF &delta, const QPoint &globalPosition);
    void dragEnded(bool dropped);
    void doubleClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watch(QWidget *widget);

    QPointer<QWidget> m_source;
    DataBuilder m_data;
    ProxyBuilder m_proxyBuilder;
    bool m_enabled = true;
    bool m_pressed = false;
    bool m_dragging = false;
    QPoint m_pressGlobal;
    QPoint m_lastGlobal;
};

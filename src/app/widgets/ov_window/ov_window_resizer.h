#pragma once

#include <QObject>
#include <QPointer>
#include <QSize>

class QWidget;
class QWindow;

// Lets a frameless window be resized by its edges and corners: over a band a few pixels wide along the border the
// pointer shows the resize cursor of that edge or corner, and a press there hands the resize to the window system,
// which keeps the window's minimum size. Nothing of this while the window is maximised or full screen. Lives as a
// child of the window; GUI thread only.
class OvWindowResizer final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OvWindowResizer)

public:
    static constexpr int band = 5;

    explicit OvWindowResizer(QWidget *window);
    ~OvWindowResizer() override;

    // The edges a point of a window of this size lies on (none inside the band's inner border).
    static Qt::Edges edgesAt(QPointF position, QSize size);
    static Qt::CursorShape cursorFor(Qt::Edges edges);
    // Counts the resizes asked of the window system, for tests (an offscreen window cannot be resized by it).
    static int resizeRequests();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void follow();
    void showCursor(Qt::Edges edges);
    bool isResizable() const;

    QWidget *m_window;
    QPointer<QWindow> m_handle;
    Qt::Edges m_shown;
};

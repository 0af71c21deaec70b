#pragma once

#include <QWidget>

// Keeps a page of a tab view or lazy list alive while it is out of view, so that its scroll position and state
// survive switching away and back. Containers that release far pages leave a page inside one of these alone.
class OvKeepAliveWrapper final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OvKeepAliveWrapper)

public:
    explicit OvKeepAliveWrapper(QWidget *child, QWidget *parent = nullptr);

    QWidget *child() const { return m_child; }
    // Whether the widget is, or sits inside, a keep-alive wrapper below the container.
    static bool isKeptAlive(const QWidget *widget, const QWidget *container);

private:
    QWidget *m_child;
};

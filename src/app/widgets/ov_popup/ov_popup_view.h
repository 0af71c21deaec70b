#pragma once

#include <functional>

#include <QPoint>
#include <QPointer>

#include "widgets/ov_view/ov_stateless_view.h"

// The card of a pop-up: placed 1 px right of and below its anchor, moved left or up just enough to end 6 px inside
// the window's right or bottom edge (above the navigation bar) when it would cross it; no adjustment at the left
// or top; a card wider than that leaves room for is narrowed to it. A press anywhere outside the card closes it and
// still reaches what lies under it.
class OvPopupView final : public OvStatelessView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OvPopupView)

public:
    // The shadow drawn around the card lies outside the card's own rect by this much.
    static constexpr int shadowMargin = 6;

    OvPopupView(QPoint position, std::function<void()> onDismiss, QWidget *child, QWidget *parent = nullptr);
    ~OvPopupView() override;

    QPoint position() const { return m_position; }
    // The card's rect in the navigator's coordinates.
    QRect cardGeometry() const;
    // The placement rule: where a card of the given size goes in a window of the given size.
    static QPoint place(QPoint anchor, QSize card, QSize window, int navBarHeight);

protected:
    QWidget *onBuild() override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void relayout();

    QPoint m_position;
    std::function<void()> m_onDismiss;
    QPointer<QWidget> m_child;
    bool m_placing = false;
};

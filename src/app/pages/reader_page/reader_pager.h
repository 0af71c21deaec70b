#pragma once

#include <QHash>
#include <QPointer>
#include <QWidget>

#include "pages/reader_page/reader_page_bean.h"

class QVariantAnimation;
class ReaderItemPage;
class ReaderLogic;

// The reading pager: shows the page at the controller's position and turns pages. While a page turns, the page
// with the lower index slides sideways over the next one, which stays still beneath it, and a soft shadow strip
// follows the sliding page's edge. Turned by dragging sideways, by the arrow, page and space keys and by the
// wheel; a press without a drag on the header closes the reading mode, anywhere else it shows the function panel.
class ReaderPager final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReaderPager)

public:
    static constexpr int shadowWidth = 10;
    static constexpr int turnDurationMs = 260;
    // A drag past this share of the width turns the page on release.
    static constexpr qreal turnThreshold = 0.15;
    static constexpr int dragStartDistance = 8;

    explicit ReaderPager(ReaderLogic *logic, QWidget *parent = nullptr);

    // The page built for the index, or null.
    ReaderItemPage *itemAt(int index) const;
    // The sliding page and the page beneath it while a page turns (null when none turns).
    ReaderItemPage *topItem() const;
    ReaderItemPage *underItem() const;
    QWidget *shadowStrip() const { return m_shadow; }

    // Turns to the page with an animation; an index outside the window does nothing.
    void turnTo(int index);

Q_SIGNALS:
    void closeRequested();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    ReaderItemPage *itemFor(int index);
    void windowChanged();
    // Drops every built page (after a change of the window or of the look).
    void rebuildItems();
    void place();
    void animateTo(double target);
    void tap(QPointF pos);

    QPointer<ReaderLogic> m_logic;
    QHash<const ReaderPageBean *, QPointer<ReaderItemPage>> m_items;
    QPointer<ReaderItemPage> m_top;
    QPointer<ReaderItemPage> m_under;
    QWidget *m_shadow = nullptr;
    QVariantAnimation *m_animation = nullptr;
    double m_animationTarget = 0;
    QPointF m_pressPos;
    double m_pressPosition = 0;
    bool m_pressed = false;
    bool m_dragging = false;
};

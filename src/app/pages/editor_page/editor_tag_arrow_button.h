#pragma once

#include <functional>

#include <QColor>
#include <QPointer>
#include <QWidget>

#include "widgets/ov_popup/ov_popup_view.h"

// The down arrow at the end of a tab strip that opens the list of open tabs (EditorTagArrowPopup) where the tap
// was released. A press while that list is open (the list's outside-press rule has just closed it) only closes it,
// so a second press never opens a second list.
class EditorTagArrowButton final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EditorTagArrowButton)

public:
    struct Look
    {
        int size = 30;
        // The arrow's width; drawn as a chevron half as high.
        qreal arrow = 10;
        // Read at each paint, so the button follows the look without a rebuild.
        std::function<QColor()> color;
        // Under the pointer; none for no hover background.
        std::function<QColor()> hoverColor;
    };

    explicit EditorTagArrowButton(Look look, QWidget *parent = nullptr);

    OvPopupView *popup() const { return m_popup; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    Look m_look;
    QPointer<OvPopupView> m_popup;
    bool m_pressClosedPopup = false;
};

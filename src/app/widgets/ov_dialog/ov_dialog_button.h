#pragma once

#include <functional>

#include <QColor>
#include <QFont>
#include <QWidget>

#include "widgets/ov_dialog/ov_dialog_paint.h"

// A text button of the dialogs: the text centred in its box, the box filled while pressed (hoverF4) within its
// own corners, the action run on a release inside it.
class OvDialogButton final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OvDialogButton)

public:
    OvDialogButton(const QString &text, const QFont &font, QColor color, QColor pressedColor,
        OvDialogPaint::Corners corners, std::function<void()> onTap, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    QColor color() const { return m_color; }
    bool isPressed() const { return m_pressed; }

    QSize sizeHint() const override;
    // Runs the button's action, as a click does.
    void press();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QString m_text;
    QFont m_font;
    QColor m_color;
    QColor m_pressedColor;
    OvDialogPaint::Corners m_corners;
    std::function<void()> m_onTap;
    bool m_pressed = false;
};

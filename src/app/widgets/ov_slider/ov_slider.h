#pragma once

#include <QWidget>

#include "widgets/ov_slider/ov_slider_shapes.h"

// The kit's slider over a range with a number of steps: a press jumps the thumb to the pointer, a drag follows
// it, every change is reported and the end of a press or drag too. Its look comes from the theme: a 2-high track
// in the main colour up to the thumb and 0xFFEEEEEE after it, a small ring for the thumb.
class OvSlider final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OvSlider)

public:
    static constexpr qreal trackHeight = 2;

    // divisions 0: any value in the range.
    OvSlider(double value, double minimum, double maximum, int divisions, QWidget *parent = nullptr);

    double value() const { return m_value; }
    // Shows the value (an owner that rebuilds from its state calls this); reports nothing.
    void setValue(double value);
    double minimum() const { return m_minimum; }
    double maximum() const { return m_maximum; }
    int divisions() const { return m_divisions; }
    // A press or drag is in progress (the thumb follows the pointer until it ends).
    bool isDragging() const { return m_dragging; }

    // The value under a point of the widget, snapped to the steps.
    double valueAt(qreal x) const;
    // The value of a step, 0 to divisions (with divisions > 0).
    double stepValue(int step) const;
    // The horizontal centre of the thumb for a value.
    qreal thumbX(double value) const;
    QRectF trackRect() const;
    OvSliderThumbShape thumbShape() const;
    OvRoundedRectSliderTrackShape::Colors trackColors() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void valueChanged(double value);
    void changeEnded(double value);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void moveTo(qreal x);

    double m_value;
    double m_minimum;
    double m_maximum;
    int m_divisions;
    bool m_dragging = false;
};

#pragma once

#include <QWidget>

#include "widgets/ov_color_picker/ov_hsv_color.h"

// The saturation (left to right) and value (top to bottom) field for one hue, with a ring at the colour.
class OvColorArea final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OvColorArea)

public:
    explicit OvColorArea(QWidget *parent = nullptr);

    void setColor(const OvHsvColor &color);
    // The saturation and value under a point (clamped to the field).
    std::pair<double, double> pick(QPointF point) const;
    QPointF pointOf(const OvHsvColor &color) const;

Q_SIGNALS:
    void picked(double saturation, double value);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    QRectF field() const;

    OvHsvColor m_color;
};

// The hue track with its thumb (not filled with the colour).
class OvHueSlider final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OvHueSlider)

public:
    explicit OvHueSlider(QWidget *parent = nullptr);

    void setColor(const OvHsvColor &color);
    double pick(qreal x) const;
    qreal xOf(double hue) const;

Q_SIGNALS:
    void picked(double hue);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    QRectF track() const;

    OvHsvColor m_color;
};

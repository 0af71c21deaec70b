#pragma once

#include <functional>

#include "widgets/ov_view/ov_stateless_view.h"

// The on/off switch of setting rows. It shows the value it was given: a click reports the wanted value and the
// switch moves only when its owner gives it that value (a refused change leaves it where it was).
// Thumb white; track in the theme's main colour when on and, in the dark theme, 0xFF555555 when off;
// all at the theme's picture opacity.
class OvSwitch final : public OvStatelessView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OvSwitch)

public:
    static constexpr int trackWidth = 27;
    static constexpr int trackHeight = 17;

    OvSwitch(bool value, std::function<void(bool)> onChanged, QWidget *parent = nullptr);

    bool value() const { return m_value; }
    void setValue(bool value);
    QColor trackColor() const;
    qreal opacity() const;

protected:
    QWidget *onBuild() override;
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_value;
    std::function<void(bool)> m_onChanged;
};

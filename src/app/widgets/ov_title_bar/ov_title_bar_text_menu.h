#pragma once

#include <functional>

#include <QString>

#include "widgets/ov_view/ov_stateless_view.h"

// A text action of a title bar ("确认", "完成", "搜索"): 14 px text in a box 46 px high, 4 px of padding on the
// left and 10 on the right.
class OvTitleBarTextMenu final : public OvStatelessView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OvTitleBarTextMenu)

public:
    OvTitleBarTextMenu(const QString &text, std::function<void()> onTap, bool lightStyle, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    QSize sizeHint() const override;
    QColor textColor() const;

protected:
    QWidget *onBuild() override { return nullptr; }
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString m_text;
    std::function<void()> m_onTap;
    bool m_lightStyle;
    bool m_pressed = false;
};

#pragma once

#include <functional>

#include <QPoint>
#include <QString>

#include "widgets/ov_view/ov_stateless_view.h"

class OvTooltip;

// An action of a title bar or header: a 32 px square with the icon inside 6.5 px of padding, tinted text00 on a
// light bar and titleBarText on a coloured one; a tap reports where the pointer was released (in the navigator's
// coordinates) so the handler can open a pop-up there.
class OvTitleBarIconMenu final : public OvStatelessView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OvTitleBarIconMenu)

public:
    static constexpr int iconSize = 32;
    static constexpr qreal iconPadding = 6.5;

    using TapUp = std::function<void(QPoint)>;

    OvTitleBarIconMenu(
        const QString &tooltip, const QString &icon, TapUp onTapUp, bool lightStyle, QWidget *parent = nullptr);

    QString icon() const { return m_icon; }
    OvTooltip *tooltip() const { return m_tooltip; }
    QSize sizeHint() const override { return {iconSize, iconSize}; }
    QColor iconColor() const;

    // Where a release at the widget's local point lands in the navigator (or window) it belongs to.
    static QPoint releasePoint(const QWidget *widget, QPoint local);

protected:
    QWidget *onBuild() override { return nullptr; }
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString m_icon;
    TapUp m_onTapUp;
    bool m_lightStyle;
    bool m_pressed = false;
    OvTooltip *m_tooltip = nullptr;
};

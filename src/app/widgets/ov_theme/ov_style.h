#pragma once

#include <QProxyStyle>

// The program's style: its base style (Fusion) with the kit's scroll bar (OvScrollBarStyle) for every scroll bar of
// every screen: no arrows, no groove and no menu of its own, only a rounded handle in a tint of the text colour of
// the theme the bar stands in, OvScrollBarStyle::defaultWidth thick. A bar with a style sheet of its own keeps it.
class OvStyle final : public QProxyStyle
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OvStyle)

public:
    // Takes the base style over.
    explicit OvStyle(QStyle *base);

    int pixelMetric(
        PixelMetric metric, const QStyleOption *option = nullptr, const QWidget *widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption *option = nullptr, const QWidget *widget = nullptr,
        QStyleHintReturn *returnData = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl subControl,
        const QWidget *widget = nullptr) const override;
    SubControl hitTestComplexControl(ComplexControl control, const QStyleOptionComplex *option, const QPoint &point,
        const QWidget *widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
        const QWidget *widget = nullptr) const override;
};

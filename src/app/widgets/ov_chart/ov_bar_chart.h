#pragma once

#include "core/utils/observable.h"
#include "widgets/ov_chart/ov_spot.h"
#include "widgets/ov_view/ov_stateless_view.h"

// One bar per spot, 250 high. A tap or drag over a bar's column shows its tooltip; a tap outside the plot
// hides it. An empty list shows one empty bar on the axis.
class OvBarChart final : public OvStatelessView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OvBarChart)

public:
    static constexpr int boxHeight = 250;
    static constexpr double hitSlack = 5;

    explicit OvBarChart(QList<OvSpot> spots, QWidget *parent = nullptr);

    // The spots drawn: the given ones, or the one empty spot that stands for an empty list.
    const QList<OvSpot> &spots() const { return m_spots; }
    const QString &unit() const { return m_unit; }
    // The bar whose tooltip is shown, -1 for none.
    Observable<int> &touchedIndex() { return *m_touchedIndex; }

    QRectF plotArea() const;
    QRectF barRect(int index) const;
    // The bar whose widened column holds x, or -1.
    int barAt(double x) const;

    QSize sizeHint() const override;

protected:
    // Paints itself: a build only takes the colours in force.
    QWidget *onBuild() override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    OvBaseTheme m_colors;
    double xAt(int index) const;

    QList<OvSpot> m_spots;
    QString m_unit = QStringLiteral("字");
    double m_yAxisMax = 0;
    Observable<int> *m_touchedIndex = nullptr;
};

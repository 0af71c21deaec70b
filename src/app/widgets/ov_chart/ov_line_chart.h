#pragma once

#include "core/utils/observable.h"
#include "widgets/ov_chart/ov_spot.h"
#include "widgets/ov_view/ov_stateless_view.h"

// A filled line over the spots (x = list index), 250 high. A tap or drag shows the tooltip of the point
// nearest along x; a tap outside the plot hides it.
class OvLineChart final : public OvStatelessView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OvLineChart)

public:
    static constexpr int boxHeight = 250;
    static constexpr double touchDistance = 100;

    explicit OvLineChart(QList<OvSpot> spots, QWidget *parent = nullptr);

    const QList<OvSpot> &spots() const { return m_spots; }
    const QString &unit() const { return m_unit; }
    // At most one entry: the index of the point whose tooltip is shown.
    ObservableList<int> &showingIndicators() { return *m_showingIndicators; }

    QRectF plotArea() const;
    // Where point i is drawn, in widget coordinates.
    QPointF pointAt(int index) const;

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
    void showNearest(double x);

    QList<OvSpot> m_spots;
    QString m_unit = QStringLiteral("字");
    double m_yAxisMax = 0;
    ObservableList<int> *m_showingIndicators = nullptr;
};

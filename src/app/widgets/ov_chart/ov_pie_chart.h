#pragma once

#include <QHash>

#include "core/utils/observable.h"
#include "widgets/ov_chart/ov_chart_utils.h"
#include "widgets/ov_chart/ov_spot.h"
#include "widgets/ov_view/ov_stateless_view.h"

class QVariantAnimation;

// A pie of the spots with a legend under it. The section under the pointer (hover included) grows and
// carries a badge with its share.
class OvPieChart final : public OvStatelessView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OvPieChart)

public:
    static constexpr int animationMs = 300;

    explicit OvPieChart(QList<OvSpot> spots, QWidget *parent = nullptr);

    const QList<OvSpot> &spots() const { return m_spots; }
    const QString &unit() const { return m_unit; }
    // The section under the pointer as an index into spots(), -1 for none.
    Observable<int> &touchedIndex() { return *m_touchedIndex; }
    Observable<double> &chartHeight() { return *m_chartHeight; }

    const QList<OvChartUtils::PieSection> &sections() const { return m_sections; }
    QPointF pieCenter() const;
    // The radius section `index` is drawn with at this moment (it animates after a touch).
    double radiusOf(int index) const;
    // The radius it settles at: chartHeight / 1.8 when touched, chartHeight / 2 otherwise.
    double targetRadius(int index) const;
    // The spot under a point in widget coordinates, or -1.
    int sectionAt(const QPointF &pos) const;
    // Legend entries, one per spot, in widget coordinates.
    QList<QRectF> legendRects() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    // Paints itself: a build only takes the colours in force.
    QWidget *onBuild() override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    OvBaseTheme m_colors;
    QList<QRectF> layoutLegend(double width) const;
    double legendTop() const;
    void animateRadii();

    QList<OvSpot> m_spots;
    QString m_unit = QStringLiteral("字");
    QList<OvChartUtils::PieSection> m_sections;
    Observable<int> *m_touchedIndex = nullptr;
    Observable<double> *m_chartHeight = nullptr;
    QHash<int, double> m_radius;
    QHash<int, double> m_radiusFrom;
    QVariantAnimation *m_animation = nullptr;
};

// Scenes of the three charts on a card.

#include <QVBoxLayout>

#include "gallery.h"
#include "widgets/ov_chart/ov_bar_chart.h"
#include "widgets/ov_chart/ov_line_chart.h"
#include "widgets/ov_chart/ov_pie_chart.h"
#include "widgets/ov_navigator/ov_navigator.h"
#include "widgets/ov_theme/ov_theme_utils.h"

namespace {

// Turns plain numbers into chart points with made-up dates. The label is the index plus one,
// padded to two digits: index 0 gives "05/01" and index 29 gives "05/30". An empty list gives an
// empty result.
QList<OvSpot> days(const QList<qint64> &values)
{
    QList<OvSpot> spots;
    for (qsizetype i = 0; i < values.size(); ++i)
        spots << OvSpot{QStringLiteral("05/%1").arg(i + 1, 2, 10, QLatin1Char('0')), values.at(i)};
    return spots;
}

// The layout makes the chart a child of the card, so the card owns it. The stretch below keeps the
// chart at the top when the card is taller.
QWidget *card(QWidget *chart)
{
    auto *card = new QWidget;
    card->setAutoFillBackground(true);
    QPalette p = card->palette();
    p.setColor(QPalette::Window, OvThemeUtils::appTheme().value().cardFF);
    card->setPalette(p);
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(chart);
    layout->addStretch(1);
    return card;
}

} // namespace

GALLERY_SCENE(line_chart, 480, 250)
{
    auto *chart = new OvLineChart(days({1200, 1500, 2300, 2300, 3100, 4200, 5100, 5600, 6400, 6500}));
    // Counted from zero, 6 is the point "05/07" with the value 5100.
    chart->showingIndicators().assign({6});
    frame.navigator->pushPage(card(chart));
}

GALLERY_SCENE(line_chart_month, 480, 250)
{
    // The modulo term makes the curve uneven: it starts 800, 1010, 1220, then falls back to 1160,
    // and ends at 4460 for i = 29.
    QList<qint64> values;
    for (int i = 0; i < 30; ++i)
        values << 800 + i * 120 + (i % 3) * 90;
    frame.navigator->pushPage(card(new OvLineChart(days(values))));
}

GALLERY_SCENE(bar_chart, 480, 250)
{
    auto *chart = new OvBarChart(days({1200, 300, 800, 0, 800, 1100, 900, 500, 800, 100}));
    chart->touchedIndex().set(2);
    frame.navigator->pushPage(card(chart));
}

GALLERY_SCENE(bar_chart_empty, 480, 250)
{
    frame.navigator->pushPage(card(new OvBarChart({})));
}

GALLERY_SCENE(pie_chart, 480, 300)
{
    // The values add up to 104400, so the slices run from about half of the circle down to 400,
    // which is under 0.4 percent, and a zero entry.
    auto *chart = new OvPieChart(
        {{QStringLiteral("江上"), 52000}, {QStringLiteral("山中"), 31000}, {QStringLiteral("短篇集"), 12000},
            {QStringLiteral("随笔"), 9000}, {QStringLiteral("草稿"), 400}, {QStringLiteral("新书"), 0}});
    chart->touchedIndex().set(1);
    frame.navigator->pushPage(card(chart));
}

/*
 * Drives the line, bar and pie charts as a user would, with clicks, drags and hover events, and
 * compares their touched state and geometry with what the pointer should have reached. Small
 * builders make the spots, show gives a chart its size and waits until it is on screen, and
 * positions are then asked from the chart itself instead of being fixed in the test. Two further
 * tests render the charts on a card: one scans the pixels in dark mode, the other saves pictures
 * in both modes. Both set the shared theme mode and put it back to light.
 */
#include "test_ov_charts.h"

#include <QTest>

#include "core/setting/setting_utils.h"
#include "core/utils/contrast_utils.h"
#include "support/test_env.h"
#include "widgets/ov_chart/ov_bar_chart.h"
#include "widgets/ov_chart/ov_line_chart.h"
#include "widgets/ov_chart/ov_pie_chart.h"
#include "widgets/ov_theme/ov_theme_utils.h"

namespace {

// Labels count up from 05/01, padded to two digits, as on a daily time axis.
QList<OvSpot> days(const QList<qint64> &values)
{
    QList<OvSpot> spots;
    for (qsizetype i = 0; i < values.size(); ++i)
        spots << OvSpot{QStringLiteral("05/%1").arg(i + 1, 2, 10, QLatin1Char('0')), values.at(i)};
    return spots;
}

QList<OvSpot> books(const QList<qint64> &values)
{
    QList<OvSpot> spots;
    for (qsizetype i = 0; i < values.size(); ++i)
        spots << OvSpot{QStringLiteral("第%1本书").arg(i + 1), values.at(i)};
    return spots;
}

// A chart whose height depends on its width gets the height it asks for at 400 px; the others keep
// their own. Waiting for exposure makes sure the layout is in place before a test asks for
// positions.
template <typename Chart> void show(Chart &chart)
{
    chart.resize(400, chart.hasHeightForWidth() ? chart.heightForWidth(400) : chart.height());
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
}

// Sends the move straight to the widget with no button held, so the result does not depend on
// where the real cursor is.
void hover(QWidget &widget, QPointF pos)
{
    QMouseEvent move(QEvent::MouseMove, pos, widget.mapToGlobal(pos), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &move);
}

// A box in the card colour of the mode shown, the size the charts are drawn at.
void paintAsCard(QWidget &card)
{
    QPalette palette = card.palette();
    palette.setColor(QPalette::Window, OvThemeUtils::appTheme().value().cardFF);
    card.setPalette(palette);
    card.setAutoFillBackground(true);
    card.resize(420, 250);
}

} // namespace

void TestOvCharts::lineTapShowsAndHidesTooltip()
{
    OvLineChart chart(days({10, 300, 700, 650}));
    show(chart);
    const QPointF second = chart.pointAt(1);
    // 20 px beside the point and at mid height, so the tap has to pick the point by its x distance
    // and not by hitting the dot.
    QTest::mouseClick(&chart, Qt::LeftButton, {}, QPoint(int(second.x()) + 20, int(chart.plotArea().center().y())));
    QCOMPARE(chart.showingIndicators().value(), QList<int>{1});

    // A drag moves the tooltip to the point nearest along x.
    QTest::mousePress(&chart, Qt::LeftButton, {}, second.toPoint());
    // A move reports the held button in the buttons argument, while the button that caused the
    // event is none. That is what makes this a drag and not a hover.
    QMouseEvent drag(QEvent::MouseMove, chart.pointAt(3), chart.mapToGlobal(chart.pointAt(3)), Qt::NoButton,
        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&chart, &drag);
    QTest::mouseRelease(&chart, Qt::LeftButton, {}, chart.pointAt(3).toPoint());
    // The tooltip stays on the last point after the release.
    QCOMPARE(chart.showingIndicators().value(), QList<int>{3});

    // The free space above the plot hides it.
    QTest::mouseClick(&chart, Qt::LeftButton, {}, QPoint(200, 10));
    QVERIFY(chart.showingIndicators().isEmpty());
}

void TestOvCharts::lineDrawsShortSeries_data()
{
    QTest::addColumn<QList<qint64>>("values");
    QTest::newRow("empty") << QList<qint64>{};
    QTest::newRow("one point") << QList<qint64>{42};
    QTest::newRow("all zero") << QList<qint64>{0, 0, 0};
}

void TestOvCharts::lineDrawsShortSeries()
{
    QFETCH(QList<qint64>, values);
    OvLineChart chart(days(values));
    show(chart);
    for (int i = 0; i < values.size(); ++i) {
        // The slack of 0.01 allows for rounding when a point lies exactly on the border of the
        // plot.
        const QPointF p = chart.pointAt(i);
        QVERIFY(chart.plotArea().adjusted(-0.01, -0.01, 0.01, 0.01).contains(p));
    }
    QTest::mouseClick(&chart, Qt::LeftButton, {}, chart.plotArea().center().toPoint());
    // With a single point, or only zeros, a tap in the middle still selects one spot; with no
    // spots it selects none.
    QCOMPARE(chart.showingIndicators().size(), values.isEmpty() ? 0 : 1);
    // Grabbing renders the widget, so the painting code runs for the short series as well.
    QVERIFY(!chart.grab().isNull());
}

void TestOvCharts::barHitsWholeColumn()
{
    OvBarChart chart(days({5, 0, 8}));
    show(chart);
    const QRectF bar = chart.barRect(1);
    QCOMPARE(bar.width(), 20.0);
    QCOMPARE(bar.height(), 0.0);
    // A bar of 0 is hit anywhere in its column, widened by 5 on each side.
    QTest::mouseClick(&chart, Qt::LeftButton, {}, QPoint(int(bar.right() + 4), int(chart.plotArea().top() + 2)));
    QCOMPARE(chart.touchedIndex().value(), 1);
    // Between two columns nothing changes.
    QTest::mouseClick(&chart, Qt::LeftButton, {}, QPoint(int(bar.right() + 12), int(chart.plotArea().center().y())));
    QCOMPARE(chart.touchedIndex().value(), 1);
    // Unlike the gap between columns, this spot clears the selection, and -1 stands for no bar.
    QTest::mouseClick(&chart, Qt::LeftButton, {}, QPoint(200, 20));
    QCOMPARE(chart.touchedIndex().value(), -1);
}

void TestOvCharts::barStandsInForEmptyList()
{
    OvBarChart chart({});
    show(chart);
    // An empty list is replaced by one default spot, so bar 0 exists and can be measured.
    QCOMPARE(chart.spots(), QList<OvSpot>{OvSpot{}});
    QCOMPARE(chart.barRect(0).height(), 0.0);
    // Bars get thinner as the list grows: 20 px for the 3 spots above, 10 for 30 and 5 for 51.
    // These charts are never shown, so the width has to be known without a layout on screen.
    QCOMPARE(OvBarChart(days(QList<qint64>(30, 1))).barRect(0).width(), 10.0);
    QCOMPARE(OvBarChart(days(QList<qint64>(51, 1))).barRect(0).width(), 5.0);
}

void TestOvCharts::pieHoverFollowsListIndex_data()
{
    QTest::addColumn<QList<qint64>>("values");
    QTest::addColumn<double>("angle");
    QTest::addColumn<int>("hit");
    // The probe angle lies inside the section of the spot `hit`.
    QTest::newRow("zero first") << QList<qint64>{0, 1, 3} << 200.0 << 2;
    QTest::newRow("zero middle") << QList<qint64>{1, 0, 3} << 45.0 << 0;
    QTest::newRow("zero middle, after it") << QList<qint64>{1, 0, 3} << 200.0 << 2;
    QTest::newRow("zero last") << QList<qint64>{3, 1, 0} << 300.0 << 1;
}

void TestOvCharts::pieHoverFollowsListIndex()
{
    QFETCH(QList<qint64>, values);
    QFETCH(double, angle);
    QFETCH(int, hit);
    OvPieChart chart(books(values));
    show(chart);
    const QPointF center = chart.pieCenter();
    // 10 px of space plus the resting radius of 90.
    QCOMPARE(center.y(), 100.0);
    const double rad = angle * M_PI / 180.0;
    // Angles start at the top and run clockwise, while y grows downwards, hence sine for x and
    // minus cosine for y. At 45 degrees the probe is about 42 px right of and 42 px above the
    // centre, and 60 px out is well inside the radius of 90.
    const QPointF probe = center + QPointF(std::sin(rad), -std::cos(rad)) * 60;

    QCOMPARE(chart.radiusOf(hit), 90.0);
    hover(chart, probe);
    QCOMPARE(chart.touchedIndex().value(), hit);
    // The index changes at once but the radius takes time to grow, so it is polled until it
    // reaches 100.
    QTRY_COMPARE(chart.radiusOf(hit), 100.0);
    for (int i = 0; i < values.size(); ++i) {
        if (i != hit)
            QCOMPARE(chart.targetRadius(i), 90.0);
    }
    // Past the rim there is no section.
    hover(chart, center + QPointF(0, 0.5) * 0 + QPointF(std::sin(rad), -std::cos(rad)) * 105);
    QCOMPARE(chart.touchedIndex().value(), -1);
    // Hovers the section again first, so that the leave event has a selection to clear.
    hover(chart, probe);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&chart, &leave);
    QCOMPARE(chart.touchedIndex().value(), -1);
    QTRY_COMPARE(chart.radiusOf(hit), 90.0);
}

void TestOvCharts::pieWithoutSectionsKeepsLegend()
{
    OvPieChart chart(books({0, 0, 0, 0}));
    show(chart);
    QVERIFY(chart.sections().isEmpty());
    QCOMPARE(chart.legendRects().size(), 4);
    // The legend begins below the pie even though none is drawn: 10 px of space, 180 for the pie
    // and a gap of 15 make 205.
    QVERIFY(chart.legendRects().first().top() >= 10 + 180 + 15);
    hover(chart, chart.pieCenter());
    QCOMPARE(chart.touchedIndex().value(), -1);
    QVERIFY(!chart.grab().isNull());
}

// The legend starts where the pie's box does, 10 px in, and wraps 10 px before the right edge: no dot touches the
// edge of the card the chart lies on.
void TestOvCharts::pieLegendKeepsThePiesSpace()
{
    OvPieChart chart(books({5000, 4000, 3000, 2000, 1000, 800, 600, 400}));
    show(chart);
    const QList<QRectF> rects = chart.legendRects();
    QCOMPARE(rects.size(), 8);
    QVERIFY(rects.last().top() > rects.first().top()); // wrapped onto a second line
    for (const QRectF &r : rects) {
        QVERIFY2(r.left() >= 10 && r.right() <= chart.width() - 10,
            qPrintable(QStringLiteral("%1..%2 of %3").arg(r.left()).arg(r.right()).arg(chart.width())));
    }
    QCOMPARE(rects.first().left(), 10.0);
    // The height came from heightForWidth, so it has to include the wrapped lines.
    QVERIFY(chart.height() >= rects.last().bottom());
}

void TestOvCharts::darkModeKeepsThePlotDark_data()
{
    QTest::addColumn<bool>("bar");
    QTest::newRow("line chart") << false;
    QTest::newRow("bar chart") << true;
}

// On the dark card the grid lines and the line chart's fill stay near the card: no grey of the plot (the series
// is blue) is lighter than a dim line.
void TestOvCharts::darkModeKeepsThePlotDark()
{
    QFETCH(bool, bar);
    TestEnv env;
    // Set before the card and the chart are created, so both take their colours from the dark
    // theme from the start.
    await(SettingUtils::themeMode().setValue(ThemeMode::Dark));
    QWidget card;
    paintAsCard(card);
    const QList<qint64> values{1200, 1500, 2300, 2300, 3100, 4200, 5100, 5600, 6400, 6500};
    // The two branches have unrelated pointer types, so both are cast to QWidget. The card becomes
    // the parent and deletes the chart when it goes out of scope.
    QWidget *chart = bar ? static_cast<QWidget *>(new OvBarChart(days(values), &card))
                         : static_cast<QWidget *>(new OvLineChart(days(values), &card));
    chart->resize(card.size());
    card.show();
    // The chart lies at the card's origin, so its plot rectangle can be used directly on the
    // picture of the card. The same flag picks the cast back to the real type.
    const QRect plot
        = (bar ? static_cast<OvBarChart *>(chart)->plotArea() : static_cast<OvLineChart *>(chart)->plotArea())
              .toAlignedRect();
    const QImage shot = card.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Restored before the check, because a failed QVERIFY2 returns at once and would leave later
    // tests in dark mode.
    await(SettingUtils::themeMode().setValue(ThemeMode::Light));
    double brightest = 0;
    QPoint where;
    for (int y = plot.top(); y <= plot.bottom(); ++y) {
        for (int x = plot.left(); x <= plot.right(); ++x) {
            const QRgb px = shot.pixel(x, y);
            // A pixel counts as grey when neighbouring channels differ by less than 10. A blue
            // such as 0xFF4481FC has 68 red and 129 green and is left out.
            const bool grey = std::abs(qRed(px) - qGreen(px)) < 10 && std::abs(qGreen(px) - qBlue(px)) < 10;
            if (grey && ContrastUtils::luminance(px) > brightest) {
                brightest = ContrastUtils::luminance(px);
                where = QPoint(x, y);
            }
        }
    }
    QVERIFY2(brightest < 0.08,
        qPrintable(QStringLiteral("%1 at %2,%3 (%4)")
                       .arg(brightest)
                       .arg(where.x())
                       .arg(where.y())
                       .arg(QColor(shot.pixel(where)).name())));
}

// Saves a picture of each chart in light and dark mode, six files in all, for looking at. The
// checks cover only the saving and the grown pie section.
void TestOvCharts::grabGallery()
{
    TestEnv env;
    const QString dir = TestEnv::outputDir(QStringLiteral("ov_chart"));
    const QList<qint64> totals{1200, 1500, 2300, 2300, 3100, 4200, 5100, 5600, 6400, 6500};
    const QList<qint64> inputs{1200, 300, 800, 0, 800, 1100, 900, 500, 800, 100};
    for (const ThemeMode mode : {ThemeMode::Light, ThemeMode::Dark}) {
        await(SettingUtils::themeMode().setValue(mode));
        QWidget card;
        paintAsCard(card);
        const QString suffix = mode == ThemeMode::Dark ? QStringLiteral("_dark") : QStringLiteral("_light");

        auto *line = new OvLineChart(days(totals), &card);
        line->resize(420, 250);
        card.show();
        // Sets the tooltip state directly, without a click, so the picture includes it.
        line->showingIndicators().assign({6});
        QVERIFY(card.grab().save(dir + "/line" + suffix + ".png"));
        // Each chart is removed before the next one is added, or they would lie on top of each
        // other in the same card.
        delete line;

        auto *bar = new OvBarChart(days(inputs), &card);
        bar->resize(420, 250);
        // The card is already visible by now, and a child added to a visible parent stays hidden
        // until it is shown itself.
        bar->show();
        bar->touchedIndex().set(2);
        QVERIFY(card.grab().save(dir + "/bar" + suffix + ".png"));
        delete bar;

        auto *pie = new OvPieChart(books({52000, 31000, 12000, 9000, 400, 0}), &card);
        card.resize(420, pie->heightForWidth(420));
        pie->resize(card.size());
        pie->show();
        pie->touchedIndex().set(1);
        // Waits for the touched section to reach its full size, since an earlier grab would catch
        // it while still growing.
        QTRY_COMPARE(pie->radiusOf(1), 100.0);
        QVERIFY(card.grab().save(dir + "/pie" + suffix + ".png"));
        delete pie;
    }
    await(SettingUtils::themeMode().setValue(ThemeMode::Light));
}

/*
 * Runs the two chart test classes one after the other under a single QApplication and returns
 * their results OR-ed into one exit status.
 */
#include <QApplication>
#include <QTest>

#include "test_ov_chart_utils.h"
#include "test_ov_charts.h"
#include "widgets/ov_theme/ov_theme_utils.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    OvThemeUtils::install();
    int status = 0;
    {
        TestOvChartUtils t;
        status |= QTest::qExec(&t, argc, argv);
    }
    {
        TestOvCharts t;
        status |= QTest::qExec(&t, argc, argv);
    }
    return status;
}

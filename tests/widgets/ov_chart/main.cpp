#include <QApplication>
#include <QTest>

#include "test_ov_chart_utils.h"
#include "test_ov_charts.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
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

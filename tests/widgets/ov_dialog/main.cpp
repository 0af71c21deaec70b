/*
 * Runs both dialog test classes in one process, after the theme is installed, and exits non-zero
 * if either reports a failure.
 */
#include <QApplication>
#include <QTest>

#include "test_dialog_utils.h"
#include "test_stock_dialogs.h"
#include "widgets/ov_theme/ov_theme_utils.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    OvThemeUtils::install();
    int status = 0;
    {
        TestDialogUtils t;
        status |= QTest::qExec(&t, argc, argv);
    }
    {
        TestStockDialogs t;
        status |= QTest::qExec(&t, argc, argv);
    }
    return status;
}

/*
 * Runs both shelf test classes one after the other in a single process.
 */
#include <QApplication>
#include <QTest>

#include "test_shelf_context_menu.h"
#include "test_shelf_setting_dialog.h"

template <typename T> int run(int argc, char *argv[])
{
    T test;
    return QTest::qExec(&test, argc, argv);
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    int status = 0;
    // Combined with |= so that a failure in either class stays in the exit code.
    status |= run<TestShelfSettingDialog>(argc, argv);
    status |= run<TestShelfContextMenu>(argc, argv);
    return status;
}

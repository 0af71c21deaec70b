/*
 * Runs five test classes one after another under a single QApplication and joins their results
 * with a bitwise OR, so a failure in one leaves the exit status non-zero while the rest still run.
 */
#include <QApplication>
#include <QTest>

#include "test_grid_shelf.h"
#include "test_group_page.h"
#include "test_home_page_logic.h"
#include "test_shelf_drop.h"
#include "test_shelf_views.h"

template <typename T> int run(int argc, char *argv[])
{
    T test;
    return QTest::qExec(&test, argc, argv);
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    int status = 0;
    status |= run<TestHomePageLogic>(argc, argv);
    status |= run<TestShelfDrop>(argc, argv);
    status |= run<TestGridShelf>(argc, argv);
    status |= run<TestShelfViews>(argc, argv);
    status |= run<TestGroupPage>(argc, argv);
    return status;
}

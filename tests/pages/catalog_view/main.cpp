/*
 * Runs the four catalogue test classes one after another under a single QApplication and ORs their
 * results, so one failing class is enough for a non-zero exit status.
 */
#include <QApplication>
#include <QTest>

#include "test_catalog_drag.h"
#include "test_catalog_logic.h"
#include "test_catalog_menus.h"
#include "test_catalog_view.h"

template <typename T> int run(int argc, char *argv[])
{
    T test;
    return QTest::qExec(&test, argc, argv);
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    int status = 0;
    status |= run<TestCatalogLogic>(argc, argv);
    status |= run<TestCatalogDrag>(argc, argv);
    status |= run<TestCatalogView>(argc, argv);
    status |= run<TestCatalogMenus>(argc, argv);
    return status;
}

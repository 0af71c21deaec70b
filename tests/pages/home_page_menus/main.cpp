/*
 * Runs the menu tests; their widgets need the QApplication created first.
 */
#include <QApplication>
#include <QTest>

#include "test_shelf_menus.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    TestShelfMenus menus;
    return QTest::qExec(&menus, argc, argv);
}

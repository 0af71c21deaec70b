/*
 * Runs the shelf sheet tests under a QApplication, which widgets need.
 */
#include <QApplication>
#include <QTest>

#include "test_shelf_sheets.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    TestShelfSheets sheets;
    return QTest::qExec(&sheets, argc, argv);
}

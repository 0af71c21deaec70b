/*
 * Runs the dialog collection tests and returns their result as exit code.
 */
#include <QApplication>
#include <QTest>

#include "test_dialog_collection.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    TestDialogCollection dialogCollection;
    return QTest::qExec(&dialogCollection, argc, argv);
}

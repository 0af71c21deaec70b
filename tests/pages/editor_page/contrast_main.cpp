#include <QApplication>
#include <QTest>

#include "test_editor_contrast.h"

// On its own, so the long walk over every theme runs beside the other editor tests.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    TestEditorContrast test;
    return QTest::qExec(&test, argc, argv);
}

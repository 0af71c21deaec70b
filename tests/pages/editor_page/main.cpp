#include <QApplication>
#include <QTest>

#include "test_editor_look.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    int status = 0;
    {
        TestEditorLook t;
        status |= QTest::qExec(&t, argc, argv);
    }
    return status;
}
